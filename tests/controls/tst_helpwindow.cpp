// The help window over the shipped help: every context of both languages
// opens at its anchor, the language raises a context once, quitting closes
// the window, a missing help file is reported; and the help source holds
// every anchor exactly once, in the page of its language.

#include "common/grab.h"
#include "controls/helpforlanguage.h"
#include "engine/helpcontext.h"
#include "platform/helpwindow.h"
#include "platform/messagebox.h"

#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace vx;

namespace {

// VX_SOURCE_DIR has to be a string literal, because it is joined to "/help" while compiling. The
// tests read the help of the source tree through this; only distributionHoldsTheHelp looks at the
// copy.
QString helpSource()
{
    return QStringLiteral(VX_SOURCE_DIR "/help");
}

// The context number alone picks the page: 71252 gives ru/index.html and 71352 gives
// en/index.html. The result starts with the exact text of helpSource(), which
// anchorsOnceInTheirLanguage relies on when it compares paths as plain strings.
QString pageOf(int context)
{
    return helpSource() + (IsEnglishHelpContext(context) ? QStringLiteral("/en/index.html")
                                                         : QStringLiteral("/ru/index.html"));
}

// A file that cannot be opened gives an empty string and no failure here, so callers need a check
// of their own that notices missing text. Bad bytes do not show up either, since fromUtf8 puts up
// with them; pagesAreCleanUtf8 does the strict decoding.
QString readText(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The block of the document that carries the anchor.
QTextBlock anchorBlock(const QTextDocument *document, const QString &name)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // An anchor is a property of the character format, so it has to be looked for fragment by
        // fragment within each block.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name))
                return block;
        }
    }
    // An invalid block stands for "no such anchor"; the caller must test isValid() before asking
    // the layout for its rectangle.
    return QTextBlock();
}

// The text of a page from one anchor to the next one, tags removed.
QString sectionText(const QString &html, int context)
{
    // [^>]* allows other attributes before the name but keeps the match inside one tag. The
    // closing quote makes the number match whole.
    const QRegularExpression start(QStringLiteral("<a [^>]*name=\"%1\"").arg(context));
    const QRegularExpressionMatch found = start.match(html);
    if (!found.hasMatch())
        return QString();
    // Only anchors with a purely numeric name end a section. The search begins after the first
    // match, so the section's own anchor cannot end it at once.
    const QRegularExpression next(QStringLiteral("<a [^>]*name=\"\\d+\""));
    const QRegularExpressionMatch end = next.match(html, found.capturedEnd());
    // A length of -1 makes mid() take everything up to the end of the page, which is what the last
    // section needs.
    QString section = html.mid(found.capturedEnd(),
                               end.hasMatch() ? end.capturedStart() - found.capturedEnd() : -1);
    // Tags go before the entities are decoded. The other way round, a written "&lt;b&gt;" would
    // turn into "<b>" and be removed as if it were a tag.
    section.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    section.replace(QLatin1String("&gt;"), QLatin1String(">"));
    section.replace(QLatin1String("&lt;"), QLatin1String("<"));
    // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;" and is not decoded a
    // second time into "<". Other entities stay as written, so a caption with quotes is found only
    // where the page has plain quote characters.
    section.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // Runs of white space, line breaks included, become one blank. A caption that is wrapped over
    // two lines in the html is still found as one phrase.
    return section.simplified();
}

} // namespace

// The first group of tests reads the help pages as text, the second drives the real window through
// ShowHelpContext and ShowHelpForLanguage. The window is reached through free functions and
// outlives a single call, so each test row depends on init() and cleanup() to start without a
// window and without recorded boxes.
class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void anchorsOnceInTheirLanguage();
    void pagesAreCleanUtf8();
    void linksLeadToAnchors();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // with init() and cleanup() around each row.
    void captionsInTheirSection_data();
    void captionsInTheirSection();
    void distributionHoldsTheHelp();

    void opensAtEveryContext_data();
    void opensAtEveryContext();
    void oneWindowForBothLanguages();
    void languageRaisesOnce();
    void contentsAndBack();
    void quitCloses();
    void missingFileIsReported_data();
    void missingFileIsReported();
    void readableWhileDialogRuns();

private:
    // Message boxes requested since init(), in order. An empty list is how a test shows that
    // nothing was reported.
    QList<MessageRequest> m_boxes;
};

void TestHelpWindow::init()
{
    m_boxes.clear();
    // The hook stores the request and answers mrOk at once, so a reported error does not wait for
    // somebody to press a button. It captures this, which is why cleanup() takes it out again.
    SetMessageBoxHook([this](const MessageRequest &request) {
        m_boxes.append(request);
        return int(mrOk);
    });
}

// Qt Test calls this even when a check has made the test return early, so a window left open by a
// failed row does not reach the next one.
void TestHelpWindow::cleanup()
{
    QuitHelp();
    SetMessageBoxHook(nullptr);
}

void TestHelpWindow::anchorsOnceInTheirLanguage()
{
    // Every html file of the help, whatever its folder.
    QStringList files;
    // The iterator returns paths that begin with the text passed to it, here helpSource(), so they
    // are spelled the same as the results of pageOf(). A stray page in some subfolder is searched
    // too.
    QDirIterator it(helpSource(), {QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    QVERIFY(files.contains(pageOf(71250)));
    QVERIFY(files.contains(pageOf(71350)));

    // Each base number is checked together with its English partner. The hits are summed over all
    // files: the name must come out at exactly one, while an id may be absent but not doubled.
    for (int base = HelpFirstContext; base <= HelpLastContext; ++base) {
        for (int context : {base, base + HelpEnglishOffset}) {
            // \b keeps out a longer word that merely ends in "name", such as "filename", and the
            // closing quote keeps a short number from matching the start of a longer one.
            const QRegularExpression named(QStringLiteral("\\bname=\"%1\"").arg(context));
            const QRegularExpression id(QStringLiteral("\\bid=\"%1\"").arg(context));
            int names = 0;
            int ids = 0;
            for (const QString &file : files) {
                const QString html = readText(file);
                const int inFile = int(html.count(named));
                // Checked per file and not only through the sum, so that an anchor sitting in the
                // page of the wrong language fails with the name of that file.
                if (inFile)
                    QVERIFY2(file == pageOf(context),
                             qPrintable(QStringLiteral("%1 in %2").arg(context).arg(file)));
                names += inFile;
                ids += int(html.count(id));
            }
            QVERIFY2(names == 1, qPrintable(QStringLiteral("anchor %1 found %2 times").arg(context).arg(names)));
            QVERIFY2(ids <= 1, qPrintable(QStringLiteral("id %1 found %2 times").arg(context).arg(ids)));
        }
    }
}

void TestHelpWindow::pagesAreCleanUtf8()
{
    for (const QString &page : {pageOf(71250), pageOf(71350)}) {
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QStringDecoder decoder(QStringDecoder::Utf8);
        // The decoder works only when its result is converted to a QString. The type must
        // therefore be spelled out: with auto, hasError() would be asked before a single byte had
        // been decoded.
        const QString text = decoder(bytes);
        QVERIFY2(!decoder.hasError(), qPrintable(page));
        QVERIFY(text.contains(QLatin1String("<meta charset=\"utf-8\">")));
        QVERIFY(text.contains(QLatin1String("href=\"../help.css\"")));
        QVERIFY(text.contains(QLatin1String("</html>")));
    }
    QVERIFY(QFileInfo::exists(helpSource() + QStringLiteral("/help.css")));
}

void TestHelpWindow::linksLeadToAnchors()
{
    // Only links within the same page are matched, those whose target starts with "#"; the
    // captured part is the anchor name without that sign.
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    for (const QString &page : {pageOf(71250), pageOf(71350)}) {
        const QString html = readText(page);
        int links = 0;
        for (const QRegularExpressionMatch &m : link.globalMatch(html)) {
            ++links;
            QVERIFY2(html.contains(QStringLiteral("name=\"%1\"").arg(m.captured(1))),
                     qPrintable(page + QStringLiteral(": #") + m.captured(1)));
        }
        // Without a lower bound an empty or unreadable page would pass, as the loop above would
        // simply have nothing to check.
        QVERIFY(links >= 9);
    }
}

// Each row ties a text to the section that must quote it. The comparison is exact, case and
// punctuation included, so a caption reworded in the help or in this list has to be changed in
// both.
void TestHelpWindow::captionsInTheirSection_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("caption");
    // Russian.
    QTest::newRow("ru main caption") << 71252 << "Vobrenix - Vobrenix v.2.2";
    QTest::newRow("ru auto") << 71252 << "Авторасстановка коэффициентов";
    QTest::newRow("ru fix") << 71252 << "Заблокировать";
    QTest::newRow("ru free") << 71252 << "Разблокировать";
    QTest::newRow("ru new entry") << 71252 << "Новое соединение";
    QTest::newRow("ru several") << 71252 << "Решение НЕ единственно";
    QTest::newRow("ru none") << 71252 << "Решение отсутствует";
    QTest::newRow("ru balance") << 71252 << "Материальный баланс НЕПОЛНЫЙ";
    QTest::newRow("ru refused mass")
        << 71252 << "Нельзя задавать массу, если не заданы соединение и/или коэффициент уравнения при соединени";
    QTest::newRow("ru database item") << 71252 << "БД о соединениях";
    QTest::newRow("ru clear") << 71252 << "Освободить все поля для нового уравнения?";
    QTest::newRow("ru balance window") << 71257 << "Баланс отсутствует по элементам:";
    QTest::newRow("ru balance window full") << 71257 << "Баланс полный по элементам:";
    QTest::newRow("ru no solution caption") << 71258 << "Причины отсутствия решения";
    QTest::newRow("ru no solution left")
        << 71258 << "Следующие элементы есть в исходных, но отсутствуют в продуктах:";
    QTest::newRow("ru database caption") << 71254 << "База данных о химических соединениях";
    QTest::newRow("ru new compound caption") << 71254 << "Данные о химическом соединении (Новая запись БД)";
    QTest::newRow("ru divide") << 71254 << "Разделить все коэффициенты на";
    QTest::newRow("ru picker") << 71254 << "Периодическая система элементов";
    QTest::newRow("ru wizard caption") << 71259 << "Создание записи о растворе";
    QTest::newRow("ru wizard method") << 71259 << "Способ выражения концентрации";
    QTest::newRow("ru preview caption") << 71256 << "Окно печати";
    QTest::newRow("ru dish weight") << 71256 << "Ввод веса посуды";
    QTest::newRow("ru excel") << 71256 << "Текст для MS Excel";
    QTest::newRow("ru hydrate") << 71253 << "CuSO4*5H2O";
    QTest::newRow("ru complex") << 71253 << "K4[Fe(CN)6]";
    QTest::newRow("ru about") << 71251 << "Vobrenix v.2.2";
    // English.
    QTest::newRow("en main caption") << 71352 << "Vobrenix v.2.2";
    QTest::newRow("en auto") << 71352 << "Autocalculation of coefficients";
    QTest::newRow("en fix") << 71352 << "\"Fix\"";
    QTest::newRow("en free") << 71352 << "\"Free\"";
    QTest::newRow("en new entry") << 71352 << "New compound";
    QTest::newRow("en one") << 71352 << "One Solution";
    QTest::newRow("en several") << 71352 << "Several solutions";
    QTest::newRow("en balance") << 71352 << "Balance is NOT FULL";
    QTest::newRow("en refused mass")
        << 71352 << "You must type compound name and/or equation coefficient before typing mass value";
    QTest::newRow("en database item") << 71352 << "DataBase";
    QTest::newRow("en clear") << 71352 << "Clear all entries?";
    QTest::newRow("en balance window") << 71357 << "Balance absents for following elements:";
    QTest::newRow("en no solution caption") << 71358 << "Reasons of invalid solution";
    QTest::newRow("en no solution left") << 71358 << "Following elements are in reagents and absent in reactants:";
    QTest::newRow("en database caption") << 71354 << "Chemical compounds database";
    QTest::newRow("en new compound caption") << 71354 << "New chemical compound database record";
    QTest::newRow("en divide") << 71354 << "Divide all coefficients by";
    QTest::newRow("en picker") << 71354 << "Periodic Table";
    QTest::newRow("en wizard caption") << 71359 << "Creating a solution record";
    QTest::newRow("en wizard method") << 71359 << "Concentration representation";
    QTest::newRow("en preview caption") << 71356 << "\"Preview\"";
    QTest::newRow("en dish weight") << 71356 << "Enter the weight to add";
    QTest::newRow("en excel") << 71356 << "Text for MS Excel";
    QTest::newRow("en hydrate") << 71353 << "CuSO4*5H2O";
    QTest::newRow("en complex") << 71353 << "K4[Fe(CN)6]";
    QTest::newRow("en about") << 71351 << "Vobrenix v.2.2";
}

void TestHelpWindow::captionsInTheirSection()
{
    QFETCH(int, context);
    QFETCH(QString, caption);
    const QString section = sectionText(readText(pageOf(context)), context);
    // sectionText() gives an empty string when the anchor is not found. Testing that first
    // separates a missing section from a section that lacks the caption.
    QVERIFY2(!section.isEmpty(), qPrintable(QString::number(context)));
    QVERIFY2(section.contains(caption), qPrintable(QStringLiteral("%1: %2").arg(context).arg(caption)));
}

void TestHelpWindow::distributionHoldsTheHelp()
{
    // The build copies the help beside the program.
    for (const QString &relative : {QStringLiteral("ru/index.html"), QStringLiteral("en/index.html"),
                                    QStringLiteral("help.css")}) {
        const QString shipped = QStringLiteral(VX_DIST_DIR "/help/") + relative;
        QVERIFY2(QFileInfo::exists(shipped), qPrintable(shipped));
        // Comparing the contents, and not just the presence, makes an outdated copy fail after the
        // help source has been edited.
        QCOMPARE(readText(shipped), readText(helpSource() + QLatin1Char('/') + relative));
    }
}

void TestHelpWindow::opensAtEveryContext_data()
{
    QTest::addColumn<int>("context");
    // Two rows per base number, for example "71252" and "71352". The row is named after the
    // context, so a failure tells which topic did not open.
    for (int base = HelpFirstContext; base <= HelpLastContext; ++base) {
        QTest::newRow(qPrintable(QString::number(base))) << base;
        QTest::newRow(qPrintable(QString::number(base + 100))) << base + 100;
    }
}

void TestHelpWindow::opensAtEveryContext()
{
    QFETCH(int, context);
    const bool english = IsEnglishHelpContext(context);
    const QString page = pageOf(context);
    const QString anchor = QString::number(context);

    // Start from the far end of the page, so that scrolling is seen.
    QVERIFY(ShowHelpContext(page, english ? 71351 : 71251, english));
    QVERIFY(ShowHelpContext(page, context, english));
    QVERIFY(HelpWindowShown());
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(CurrentHelpAnchor(), anchor);
    // Canonical paths are compared because the window may spell the same file differently, for
    // instance with "." or ".." or through a link.
    QCOMPARE(QFileInfo(CurrentHelpFile()).canonicalFilePath(), QFileInfo(page).canonicalFilePath());

    HelpWindow *window = CurrentHelpWindow();
    QVERIFY(window);
    QTextBrowser *browser = window->browser();
    QVERIFY(HelpWindow::hasAnchor(browser->document(), anchor));
    QCOMPARE(browser->source().fragment(), anchor);

    // The heading of the context is in view.
    const QTextBlock block = anchorBlock(browser->document(), anchor);
    QVERIFY(block.isValid());
    const QRectF rect = browser->document()->documentLayout()->blockBoundingRect(block);
    // The layout gives the position within the whole document; subtracting the scroll value turns
    // it into a position in the visible area. A heading at 900 with the page scrolled to 900 comes
    // out as 0.
    const int top = qRound(rect.top()) - browser->verticalScrollBar()->value();
    QVERIFY2(top >= 0 && top < browser->viewport()->height(),
             qPrintable(QStringLiteral("heading at %1 of %2").arg(top).arg(browser->viewport()->height())));
    // With a scroll maximum of 1400, a heading at 900 can be brought to the top and must be there,
    // give or take two pixels. A heading at 1700 cannot: it stays at 300, and only the check for
    // being in view applies to it.
    if (rect.top() < browser->verticalScrollBar()->maximum())
        QVERIFY(qAbs(top) <= 2); // at the top unless the page ends first

    QCOMPARE(window->windowTitle(),
             english ? QStringLiteral("Vobrenix v.2.2 Help") : QStringLiteral("Vobrenix v.2.2 — справка"));
    QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("ContentsBtn"))->text(),
             english ? QStringLiteral("Contents") : QStringLiteral("Содержание"));
}

void TestHelpWindow::oneWindowForBothLanguages()
{
    QVERIFY(ShowHelpContext(pageOf(71252), 71252, false));
    HelpWindow *first = CurrentHelpWindow();
    QVERIFY(ShowHelpContext(pageOf(71356), 71356, true));
    QCOMPARE(CurrentHelpWindow(), first);
    QCOMPARE(CurrentHelpAnchor(), QStringLiteral("71356"));
    QCOMPARE(QFileInfo(CurrentHelpFile()).canonicalFilePath(), QFileInfo(pageOf(71356)).canonicalFilePath());
    QCOMPARE(first->findChild<QPushButton *>(QStringLiteral("BackBtn"))->text(), QStringLiteral("Back"));
    int windows = 0;
    // The same pointer above does not rule out a second, forgotten window. topLevelWidgets() lists
    // hidden windows as well, so one that was merely hidden would be counted.
    for (QWidget *widget : QApplication::topLevelWidgets())
        windows += qobject_cast<HelpWindow *>(widget) ? 1 : 0;
    QCOMPARE(windows, 1);
}

void TestHelpWindow::languageRaisesOnce()
{
    // The help as the settings name it by default, beside the program.
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The file name used below has no folder, so the current folder is first set to the source
    // tree, which holds the help folder. This setting belongs to the whole process, hence the
    // return to the previous one at the end.
    QVERIFY(QDir::setCurrent(QStringLiteral(VX_SOURCE_DIR)));

    // The last argument is the language: 2 raises 71252 by 100 to 71352, while 1 further down
    // leaves 71252 as it is. The return value is the context that was opened.
    QCOMPARE(ShowHelpForLanguage(QStringLiteral("VOBRENIX.HLP"), 71252, 2), 71352);
    QCOMPARE(CurrentHelpAnchor(), QStringLiteral("71352"));
    QVERIFY(CurrentHelpFile().endsWith(QLatin1String("help/en/index.html")));

    // A request that is already raised is not raised again.
    QCOMPARE(ShowHelpForLanguage(QStringLiteral("VOBRENIX.HLP"), 71352, 2), 71352);
    QCOMPARE(CurrentHelpAnchor(), QStringLiteral("71352"));

    QCOMPARE(ShowHelpForLanguage(QStringLiteral("VOBRENIX.HLP"), 71250, 2), 71350);
    QCOMPARE(CurrentHelpAnchor(), QStringLiteral("71350"));

    QCOMPARE(ShowHelpForLanguage(QStringLiteral("VOBRENIX.HLP"), 71252, 1), 71252);
    QCOMPARE(CurrentHelpAnchor(), QStringLiteral("71252"));
    QVERIFY(CurrentHelpFile().endsWith(QLatin1String("help/ru/index.html")));
    QVERIFY(m_boxes.isEmpty());

    QDir::setCurrent(previous);
}

void TestHelpWindow::contentsAndBack()
{
    // Two topics are opened so that there is a step to go back to; the Back button then has to
    // lead from 71257 to 71252.
    QVERIFY(ShowHelpContext(pageOf(71252), 71252, false));
    QVERIFY(ShowHelpContext(pageOf(71257), 71257, false));
    HelpWindow *window = CurrentHelpWindow();
    auto *back = window->findChild<QPushButton *>(QStringLiteral("BackBtn"));
    auto *contents = window->findChild<QPushButton *>(QStringLiteral("ContentsBtn"));
    QVERIFY(back && contents);
    QVERIFY(back->isEnabled());

    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(CurrentHelpAnchor(), QStringLiteral("71252"));

    QTest::mouseClick(contents, Qt::LeftButton);
    // Contents leads to 71250, the contents topic of the Russian page on show. The scroll value of
    // 0 is also the starting point for the link check below.
    QCOMPARE(CurrentHelpAnchor(), QStringLiteral("71250"));
    QCOMPARE(window->browser()->verticalScrollBar()->value(), 0);

    // A link of the contents leads to its topic.
    window->browser()->setSource(QUrl::fromLocalFile(pageOf(71258)).resolved(QUrl(QStringLiteral("#71258"))));
    // The link went straight to the browser, without ShowHelpContext, so the current anchor has to
    // follow the browser's own navigation as well. Resolving "#71258" against the page keeps the
    // file and adds only the fragment.
    QCOMPARE(CurrentHelpAnchor(), QStringLiteral("71258"));
    QVERIFY(window->browser()->verticalScrollBar()->value() > 0);
}

void TestHelpWindow::quitCloses()
{
    QVERIFY(ShowHelpContext(pageOf(71350), 71350, true));
    // QPointer turns null when the window is destroyed. The check further down thus proves that
    // the window is deleted by the time QuitHelp() returns, and not just hidden or left for later
    // deletion.
    QPointer<HelpWindow> window = CurrentHelpWindow();
    QVERIFY(HelpWindowShown());

    QuitHelp();
    QVERIFY(!HelpWindowShown());
    QVERIFY(!CurrentHelpWindow());
    QVERIFY(window.isNull());
    QVERIFY(CurrentHelpAnchor().isEmpty());
    QuitHelp(); // nothing left to close

    // The next request opens a new window.
    QVERIFY(ShowHelpContext(pageOf(71251), 71251, false));
    QVERIFY(HelpWindowShown());
    QCOMPARE(CurrentHelpAnchor(), QStringLiteral("71251"));
}

void TestHelpWindow::missingFileIsReported_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("words");
    QTest::newRow("Russian") << false << "Не удаётся открыть файл справки";
    QTest::newRow("English") << true << "Cannot open the help file";
}

void TestHelpWindow::missingFileIsReported()
{
    QFETCH(bool, english);
    QFETCH(QString, words);
    QTemporaryDir dir;
    // The temporary folder is new and empty, so neither the file nor the folders leading to it
    // exist.
    const QString missing = dir.filePath(QStringLiteral("help/ru/index.html"));

    QVERIFY(!ShowHelpContext(missing, 71252, english));
    QVERIFY(!HelpWindowShown());
    QVERIFY(!CurrentHelpWindow());
    // Exactly one box: the failure is reported once, in the language asked for, with the path in
    // the notation of the platform. The box carries help context 0, not the topic that could not
    // be opened.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().kind, MsgKind::Error);
    QCOMPARE(m_boxes.first().buttons, MsgButtons(mbOK));
    QCOMPARE(m_boxes.first().helpContext, 0);
    QVERIFY(m_boxes.first().text.contains(words));
    QVERIFY(m_boxes.first().text.contains(QDir::toNativeSeparators(missing)));
    QCOMPARE(LastHelpMessage(), m_boxes.first().text);

    // A folder is no help file either; through the language mapping the same.
    QVERIFY(!ShowHelpContext(dir.path(), 71252, english));
    // 0 means that no context was opened; on success the same call returns the context, as
    // languageRaisesOnce shows.
    QCOMPARE(ShowHelpForLanguage(dir.filePath(QStringLiteral("VOBRENIX.HLP")), 71252, english ? 2 : 1), 0);
    // One box from the missing file, one from the folder and one from the language mapping make
    // three, so each failed request reports for itself.
    QCOMPARE(m_boxes.size(), 3);
    QVERIFY(!HelpWindowShown());
}

void TestHelpWindow::readableWhileDialogRuns()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("modal"));
    bool heldByDialog = false;
    // The timer fires only once dialog.exec() runs its event loop, so the help is requested while
    // the dialog is modal. The outcome is kept in a flag, because a failing QVERIFY in here would
    // only leave the lambda, skip accept() and keep exec() from returning.
    QTimer::singleShot(0, &dialog, [&] {
        ShowHelpContext(pageOf(71254), 71254, false);
        HelpWindow *window = CurrentHelpWindow();
        // A modal dialog blocks input to other windows but not to its own children, so the help
        // must be a child of the dialog to be usable. isWindow() makes sure that it is still a
        // separate window and not embedded in the dialog.
        heldByDialog = window && window->parentWidget() == &dialog && window->isWindow()
                       && window->isVisible();
        dialog.accept();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(heldByDialog);
    // Gives events posted while the dialog was closing a chance to run before the window is looked
    // at again.
    QCoreApplication::processEvents();

    // The dialog is gone: the help stays, as a window of its own.
    HelpWindow *window = CurrentHelpWindow();
    QVERIFY(window);
    // A window still owned by the dialog would be destroyed with it, so the parent must have been
    // given up by now.
    QVERIFY(!window->parentWidget());
    QVERIFY(window->isVisible());
    QCOMPARE(CurrentHelpAnchor(), QStringLiteral("71254"));

    // Pictures are taken only when a folder for them is set. The pointer stays good across the
    // switch to English, because both languages share one window, as oneWindowForBothLanguages
    // checks.
    if (!test::GrabDir().isEmpty()) {
        test::GrabIfAsked(*window, "helpwindow-ru");
        ShowHelpContext(pageOf(71359), 71359, true);
        test::GrabIfAsked(*window, "helpwindow-en");
        ShowHelpContext(pageOf(71350), 71350, true);
        test::GrabIfAsked(*window, "helpwindow-en-contents");
    }
}

// QTEST_MAIN supplies main() with the application object that the widgets need. The moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
