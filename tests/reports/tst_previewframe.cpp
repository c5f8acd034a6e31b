// The table's frame as the preview window shows it: the pages drawn through
// the preview control and grabbed offscreen, for a few line sets, both
// languages and several zooms; the line under the last row must be there.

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
#include <QImage>
#include <QPrintPreviewWidget>
#include <QTest>

using namespace vx;
using namespace vx::test;

namespace {

bool Inked(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 230;
}

// Looks for the table's left edge on the grabbed preview (the first long
// line right of the page's left border), follows it down from the top of the
// paper and answers an empty text when a horizontal line closes the frame
// where the edge ends, else what was seen.
QString ClosingLineSeen(const QImage &image)
{
    const int probeY = image.height() / 3;
    int pageLeft = -1;
    for (int x = 0; x < image.width() && pageLeft < 0; ++x)
        if (qGray(image.pixel(x, probeY)) == 255)
            pageLeft = x;
    if (pageLeft < 0)
        return QStringLiteral("no page in view");
    int edge = -1;
    for (int x = pageLeft + 1; x < image.width() && edge < 0; ++x) {
        int run = 0;
        for (int y = 0; y < image.height(); ++y)
            run += Inked(image, x, y) && !Inked(image, x - 1, y);
        if (run > 40)
            edge = x;
    }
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

} // namespace

class TestPreviewFrame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void closingLineShows_data();
    void closingLineShows();
    void missingLineIsSeen();

private:
    void showPreview();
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
    Language = 1;
}

void TestPreviewFrame::showPreview()
{
    FormPreview = new TFormPreview;
    PrintForm = new TPrintForm;
    MassPlusDlg = new TMassPlusDlg;
    FormPreview->SetLanguage();
    FormPreview->resize(1000, 900);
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

QTEST_MAIN(TestPreviewFrame)
#include "tst_previewframe.moc"
