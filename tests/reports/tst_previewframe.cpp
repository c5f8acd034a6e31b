// The table's frame as the preview window shows it: the pages drawn through
// the preview control and grabbed offscreen, for a few line sets, both
// languages and several zooms; the line under the last row must be there and
// the thick line solid.  A zoom chosen from the menu shows the page's top.

#include "calculator/startup.h"
#include "common/grab.h"
#include "engine/settings.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "reportfixture.h"
#include "reports/formpreview.h"
#include "reports/massplusdlg.h"
#include "reports/printform.h"

#include <QAction>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTest>

using namespace vx;
using namespace vx::test;

namespace {

bool Inked(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 230;
}

// The table's left edge on the grabbed preview: the first long line right of
// the page's left border (`pageLeft`); -1 when none is seen.
int TableEdge(const QImage &image, int &pageLeft)
{
    const int probeY = image.height() / 3;
    pageLeft = -1;
    for (int x = 0; x < image.width() && pageLeft < 0; ++x)
        if (qGray(image.pixel(x, probeY)) == 255)
            pageLeft = x;
    if (pageLeft < 0)
        return -1;
    for (int x = pageLeft + 1; x < image.width(); ++x) {
        int run = 0;
        for (int y = 0; y < image.height(); ++y)
            run += Inked(image, x, y) && !Inked(image, x - 1, y);
        if (run > 40)
            return x;
    }
    return -1;
}

// Looks for the table's left edge on the grabbed preview, follows it down from the top of the
// paper and answers an empty text when a horizontal line closes the frame
// where the edge ends, else what was seen.
QString ClosingLineSeen(const QImage &image)
{
    int pageLeft = -1;
    const int edge = TableEdge(image, pageLeft);
    if (pageLeft < 0)
        return QStringLiteral("no page in view");
    if (edge < 0)
        return QStringLiteral("no table in view");
    // Down the edge from the paper's top, over gaps of a few pixels (the
    // left edge pauses beside the thick line between the two halves).
    int y = 0;
    while (y < image.height() && qGray(image.pixel(pageLeft + 1, y)) != 255)
        ++y;
    while (y < image.height() && !Inked(image, edge, y))
        ++y;
    int bottom = y;
    for (; y < image.height() && y <= bottom + 8; ++y)
        if (Inked(image, edge, y))
            bottom = y;
    if (edge + 15 > image.width() || bottom >= image.height())
        return QStringLiteral("no table end in view");
    for (y = qMax(0, bottom - 3); y <= bottom; ++y) {
        bool line = true;
        for (int x = edge + 3; x < edge + 15 && line; ++x)
            line = Inked(image, x, y);
        if (line)
            return QString();
    }
    return QStringLiteral("the frame's left edge ends at %1,%2 with no line under it").arg(edge).arg(bottom);
}

// Finds the thick line on the grabbed preview (the tallest run of ink a few
// pixels inside the table's left edge that starts and ends in rows inked
// across the table) and answers an empty text when every
// row of it is dark across the table, else the lightest row seen.
QString SeparatorSeam(const QImage &image)
{
    int pageLeft = -1;
    const int edge = TableEdge(image, pageLeft);
    if (pageLeft < 0)
        return QStringLiteral("no page in view");
    if (edge < 0 || edge + 60 > image.width())
        return QStringLiteral("no table in view");
    // Only rows of the paper count, not the shadow and background below it.
    const auto onPaper = [&](int y) { return qGray(image.pixel(pageLeft + 1, y)) == 255; };
    const int x = edge + 3;
    int from = -1, to = -2;
    for (int y = 0; y < image.height(); ++y) {
        if (!onPaper(y) || !Inked(image, x, y))
            continue;
        int end = y;
        while (end + 1 < image.height() && onPaper(end + 1) && Inked(image, x, end + 1))
            ++end;
        // A line runs across the table; a run down a letter does not.
        const auto across = [&](int row) {
            for (int xx = edge + 2; xx < edge + 60; ++xx)
                if (!Inked(image, xx, row))
                    return false;
            return true;
        };
        if (end - y > to - from && across(y) && across(end)) {
            from = y;
            to = end;
        }
        y = end;
    }
    if (to - from < 2)
        return QStringLiteral("no thick line in view");
    for (int y = from + 1; y < to; ++y)
        for (int xx = edge + 2; xx < edge + 60; ++xx)
            if (qGray(image.pixel(xx, y)) > 100)
                return QStringLiteral("the thick line at %1..%2 is light at %3,%4").arg(from).arg(to).arg(xx).arg(y);
    return QString();
}

QGraphicsView *PreviewView()
{
    return FormPreview->QRPreview1->findChild<QGraphicsView *>();
}

// Where the top of the page lies in the preview's view, in pixels from the
// top of the view; pages counted from 1.
int PageTopInView(int page)
{
    QGraphicsView *view = PreviewView();
    return view->mapFromScene(PreviewPages(*view).at(page - 1)->sceneBoundingRect().topLeft()).y();
}

// Chooses the item of the "Preview scale" menu with the mouse.
void ChooseZoom(const char *name)
{
    QMenuBar *bar = FormPreview->MainMenu1;
    auto *menu = bar->findChild<QMenu *>(QStringLiteral("N8"));
    QVERIFY(menu);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QAction *item = FormPreview->MenuItem(QLatin1String(name));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(item->isChecked());
}

} // namespace

class TestPreviewFrame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void closingLineShows_data();
    void closingLineShows();
    void missingLineIsSeen();
    void thickLineIsSolid_data();
    void thickLineIsSolid();
    void zoomShowsThePageTop_data();
    void zoomShowsThePageTop();

private:
    void showPreview(int width = 1000);
    QString grabAt(const char *zoomItem, const QString &name);

    std::unique_ptr<ReportFixture> m_fx;
};

void TestPreviewFrame::init()
{
    InitCommon();
    m_fx = std::make_unique<ReportFixture>();
    IniFileName = m_fx->file(QStringLiteral("vobrenix.ini"));
    SetPrinterToPdf(m_fx->file(QStringLiteral("out.pdf")));
    Printer().setPageOrientation(QPageLayout::Portrait);
    DishWeight = 0;
}

void TestPreviewFrame::cleanup()
{
    DestroyLongLivedWindows();
    m_fx.reset();
    Language = LanguageRussian;
}

void TestPreviewFrame::showPreview(int width)
{
    FormPreview = new TFormPreview;
    PrintForm = new TPrintForm;
    MassPlusDlg = new TMassPlusDlg;
    FormPreview->SetLanguage();
    FormPreview->resize(width, 900);
    FormPreview->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormPreview));
    FormPreview->PrepareAndUpdate();
}

QString TestPreviewFrame::grabAt(const char *zoomItem, const QString &name)
{
    FormPreview->MenuItem(QLatin1String(zoomItem))->trigger();
    QPrintPreviewWidget *preview = FormPreview->QRPreview1;
    preview->setCurrentPage(1);
    GrabIfAsked(*preview, name + QLatin1Char('_') + QLatin1String(zoomItem));
    return ClosingLineSeen(preview->grab().toImage());
}

void TestPreviewFrame::closingLineShows_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("starting");
    QTest::addColumn<int>("products");
    QTest::newRow("3+4 english") << 2 << 3 << 4;
    QTest::newRow("2+1 russian") << 1 << 2 << 1;
    QTest::newRow("3+4 russian") << 1 << 3 << 4;
    QTest::newRow("1+0 english") << 2 << 1 << 0;
    QTest::newRow("0+2 english") << 2 << 0 << 2;
    QTest::newRow("8+8 english") << 2 << 8 << 8;
}

void TestPreviewFrame::closingLineShows()
{
    QFETCH(int, language);
    QFETCH(int, starting);
    QFETCH(int, products);
    static const char *const names[] = {"H2", "O2", "NaCl", "H2O", "CuSO4*5H2O"};
    static const char *const koeffs[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    auto t = m_fx->open(ConfigDBName);
    for (int num = 1; num <= 16; ++num) {
        const bool used = (num <= 8 && num <= starting) || (num >= 9 && num - 8 <= products);
        if (!t->FindKey({num}))
            t->InsertRecord(num);
        t->Edit();
        t->FieldByName(QStringLiteral("Koeff")).setAsString(used ? QLatin1String(koeffs[(num - 1) % 8]) : QString());
        t->FieldByName(QStringLiteral("Compound"))
            .setAsString(used ? QLatin1String(names[num % 5]) : QStringLiteral("  "));
        t->FieldByName(QStringLiteral("Mass")).setAsString(used ? QStringLiteral("12.5") : QString());
        t->Post();
    }
    t.reset();
    Language = language;
    showPreview();
    const QString name = QStringLiteral("PreviewFrame_%1_%2_%3").arg(language).arg(starting).arg(products);
    for (const char *zoom : {"NzsFit", "Nzs100", "NzsWidth"}) {
        const QString seen = grabAt(zoom, name);
        QVERIFY2(seen.isEmpty(), qPrintable(QLatin1String(zoom) + QStringLiteral(": ") + seen));
    }
}

void TestPreviewFrame::missingLineIsSeen()
{
    m_fx->setLines({{1, "2", "H2", "4"}, {2, "1", "O2", "32"}, {9, "2", "H2O", "36"}});
    showPreview();
    QVERIFY(grabAt("NzsFit", QStringLiteral("PreviewFrame_whole")).isEmpty());
    // The same page with the closing line left out must be told apart.
    PrintForm->QuickReport.Find(QStringLiteral("QRShape9"))->Visible = false;
    FormPreview->PrepareAndUpdate();
    QVERIFY(!grabAt("NzsFit", QStringLiteral("PreviewFrame_open")).isEmpty());
    QVERIFY(!grabAt("Nzs100", QStringLiteral("PreviewFrame_open")).isEmpty());
}

void TestPreviewFrame::thickLineIsSolid_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("width");
    for (int width : {1000, 1400, 1600})
        for (int language : {1, 2})
            QTest::newRow(qPrintable(
                QStringLiteral("%1 px, %2").arg(width).arg(language == LanguageRussian ? "Russian" : "English")))
                << language << width;
}

void TestPreviewFrame::thickLineIsSolid()
{
    // The thick line between starting substances and products shows as one
    // dark bar at every zoom and window width, with no light seam through it.
    QFETCH(int, language);
    QFETCH(int, width);
    Language = language;
    m_fx->setLines({{1, "2", "H2", "4"}, {2, "1", "O2", "32"}, {9, "2", "H2O", "36"}});
    showPreview(width);
    for (const char *zoom : {"NzsWidth", "Nzs100", "NzsFit"}) {
        FormPreview->MenuItem(QLatin1String(zoom))->trigger();
        GrabIfAsked(*FormPreview->QRPreview1, QStringLiteral("PreviewBar_%1_%2_%3").arg(language).arg(width).arg(zoom));
        const QString seam = SeparatorSeam(FormPreview->QRPreview1->grab().toImage());
        QVERIFY2(seam.isEmpty(), qPrintable(QLatin1String(zoom) + QStringLiteral(": ") + seam));
    }
}

void TestPreviewFrame::zoomShowsThePageTop_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("page");
    QTest::newRow("fit, then 1:1") << "NzsFit" << "Nzs100" << 1;
    QTest::newRow("fit, then width") << "NzsFit" << "NzsWidth" << 1;
    QTest::newRow("1:1, then width") << "Nzs100" << "NzsWidth" << 1;
    QTest::newRow("width, then 1:1") << "NzsWidth" << "Nzs100" << 1;
    QTest::newRow("second page, 1:1") << "NzsFit" << "Nzs100" << 2;
    QTest::newRow("second page, width") << "Nzs100" << "NzsWidth" << 2;
}

void TestPreviewFrame::zoomShowsThePageTop()
{
    // A zoom chosen from the menu shows the top of the page in view, where
    // the first opening shows the top of the first page, also where the page
    // is taller than the window.
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(int, page);
    if (page == 1) {
        m_fx->setLines({{1, "2", "H2", "4"}, {2, "1", "O2", "32"}, {9, "2", "H2O", "36"}});
    } else {
        // Sixteen compounds that wrap over several lines fill two pages.
        m_fx->setSixteenLines("Al2(SO4)3*18H2O+KAl(SO4)2*12H2O+Na2B4O7*10H2O+K4[Fe(CN)6]*3H2O+Cu(NH3)4SO4*H2O");
        Printer().setPageOrientation(QPageLayout::Landscape);
    }
    showPreview();
    // A window lower than a landscape page, so that the last page's top can
    // be scrolled to as well.
    if (page > 1)
        FormPreview->resize(1000, 500);
    QCOMPARE(FormPreview->QRPreview1->pageCount() >= page, true);
    FormPreview->MenuItem(first)->trigger();
    if (page > 1)
        FormPreview->QRPreview1->setCurrentPage(page);
    // Somewhere down the page.
    QScrollBar *bar = PreviewView()->verticalScrollBar();
    bar->setValue(bar->value() + (bar->maximum() - bar->value()) / 3);
    ChooseZoom(qPrintable(then));
    QVERIFY2(bar->maximum() > bar->minimum(), "the page fits the window: nothing to see");
    GrabIfAsked(*FormPreview, QStringLiteral("PreviewZoom_%1_%2").arg(then).arg(page));
    QCOMPARE(FormPreview->QRPreview1->currentPage(), page);
    const int shown = PageTopInView(page);
    // Where the first page's top lies at the first opening, at this zoom.
    bar->setValue(bar->minimum());
    QCOMPARE(shown, PageTopInView(1));
}

QTEST_MAIN(TestPreviewFrame)
#include "tst_previewframe.moc"
