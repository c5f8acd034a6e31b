// The preview window's three clipboard items driven offscreen: what lands on
// the clipboard, the beeps and boxes, the word-processor item's availability
// and its failure, and the command list's lifetime with the window.

#include "calculator/startup.h"
#include "engine/helpcontext.h"
#include "engine/helpers.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "reportfixture.h"
#include "reports/formpreview.h"
#include "reports/massplusdlg.h"
#include "reports/exportsheet.h"
#include "reports/printform.h"
#include "reports/wordlink.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

using namespace vx;
using namespace vx::test;

class TestPreviewExports : public QObject {
    Q_OBJECT

    std::unique_ptr<ReportFixture> m_fx;
    QList<MessageRequest> m_boxes;
    QList<BeepSound> m_beeps;

    // The windows land in global pointers that DestroyLongLivedWindows clears up after the test. A
    // test that deletes one earlier has to null its pointer as well.
    void makeWindows()
    {
        FormPreview = new TFormPreview;
        PrintForm = new TPrintForm;
        MassPlusDlg = new TMassPlusDlg;
    }
    QAction *item(const char *name) { return FormPreview->MenuItem(QLatin1String(name)); }
    QString clipboardText() { return QGuiApplication::clipboard()->text(); }

private slots:
    void init()
    {
        InitCommon();
        InitWordDde();
        SetWordServer({});
        m_fx = std::make_unique<ReportFixture>();
        // The settings path lies in the fixture's folder, so the fixture has to exist first.
        IniFileName = m_fx->file(QStringLiteral("vobrenix.ini"));
        m_fx->setLines({{1, "2", "H2", "4"}, {2, "1", "O2", "32"}, {9, "1", "CuSO4*5H2O", "250"}});
        DishWeight = 0;
        m_boxes.clear();
        m_beeps.clear();
        SetMessageBoxHook([this](const MessageRequest &r) {
            m_boxes << r;
            // Answers as if OK had been pressed, so the export runs on to its end.
            return int(mrOk);
        });
        SetBeepHook([this](BeepSound s) { m_beeps << s; });
        SetPrinterToPdf(m_fx->file(QStringLiteral("out.pdf")));
        QGuiApplication::clipboard()->clear();
    }

    void cleanup()
    {
        // Windows go first, while the hooks and the fixture's folder still stand, because deleting
        // the preview saves its options and may raise a box.
        DestroyLongLivedWindows();
        SetMessageBoxHook({});
        SetBeepHook({});
        SetWordServer({});
        InitWordDde();
        m_fx.reset();
        // wordTable sets no language and expects Russian texts, so a test that switched to English
        // must not leave it behind.
        Language = LanguageRussian;
    }

    void plainText_data()
    {
        // Both header rows are padded to the sheet's 72 columns, so their trailing spaces are part
        // of the comparison.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("header1");
        QTest::addColumn<QString>("message");
        QTest::newRow("Russian") << 1
                                 << "Коэффициент          Химическое соединение           Молярная   Масса   "
                                 << "Протокол в текстовом формате\r\nскопирован в буфер обмена.";
        QTest::newRow("English") << 2 << "Equation               Chemical compound               Mole    Compound "
                                 << "Protocol in text format\r\nwas copied into Clipboard";
    }
    void plainText()
    {
        QFETCH(int, language);
        QFETCH(QString, header1);
        QFETCH(QString, message);
        Language = language;
        makeWindows();
        // SetLanguage takes no argument and works from the global, so Language must be assigned
        // before this call.
        PrintForm->SetLanguage();
        item("N11")->trigger();

        const QString text = clipboardText();
        // The three leading line ends give empty entries 0 to 2, so the date is entry 3. Entry 11
        // is the first substance, 12 the second, 13 the rule and 14 the product.
        const QStringList lines = text.split("\r\n");
        QVERIFY(text.startsWith("\r\n\r\n\r\n"));       // the one-inch gap
        QCOMPARE(lines[3].size(), 72);                  // the date line, right-aligned
        QVERIFY(lines[3].trimmed().startsWith(ReportCaptionsFor(language)->DateText + u' '));
        QCOMPARE(lines[8], header1);
        QCOMPARE(lines[11], QStringLiteral("          2                    H2                      2.0000         4 "));
        QCOMPARE(lines[13], QString(72, u'-'));
        QCOMPARE(lines[14], QStringLiteral("          1                CuSO4*5H2O                250.0000       250 "));
        QVERIFY(text.endsWith(QString(72, u'-') + "\r\n"));
        QCOMPARE(TextBuffer.Text(), text);

        QCOMPARE(m_beeps, QList<BeepSound>{BeepSound::Default});
        // The count is checked before m_boxes[0] is read: a failed QCOMPARE leaves the test, so an
        // empty list is not indexed.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].kind, mtInformation);
        QCOMPARE(m_boxes[0].buttons, MsgButtons(mbOK));
        QCOMPARE(m_boxes[0].helpContext, HelpPreview);
        QCOMPARE(m_boxes[0].text, message);
    }

    void tabText()
    {
        Language = LanguageEnglish;
        makeWindows();
        PrintForm->SetLanguage();
        DishWeight = 0.22587;
        FormPreview->SetOptions([] {
            ReportOptions o;
            o[ReportOption::NPlus] = true;
            o[ReportOption::NProd] = false;
            return o;
        }());
        item("MSExcel501")->trigger();
        // The last column is mass plus dish weight: 4 + 0.22587 = 4.22587 and 32 + 0.22587 =
        // 32.22587. The weight itself ends the heading.
        QCOMPARE(clipboardText(),
                 QStringLiteral("Equation coefficient\tChemical compound\tMole mass\tCompound weight\tWeight + 0.22587\r\n"
                                "2\tH2\t2.0000\t4\t4.22587\r\n1\tO2\t32.0000\t32\t32.22587\r\n"));
        QCOMPARE(m_beeps, QList<BeepSound>{BeepSound::Default});
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, QStringLiteral("Text in Tab delimited format\r\nwas copied into ClipBoard."));
        QCOMPARE(m_boxes[0].helpContext, HelpPreview);
    }

    void wordTable()
    {
        makeWindows();
        QVERIFY(item("NWord")->isEnabled());
        QVERIFY(WordCommands() && WordCommands()->isEmpty());
        item("NWord")->trigger();

        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        for (const char *format : {"text/rtf", "application/rtf", "text/html", "text/plain"})
            QVERIFY2(data->hasFormat(format), format);
        const QByteArray rtf = data->data("text/rtf");
        QVERIFY(rtf.contains("\\trqc"));                   // centred, as the placement item says
        // The row opener \trowd does not contain \row, so this counts row ends alone.
        QCOMPARE(rtf.count("\\row"), 4);                   // header and three lines
        QVERIFY(rtf.contains("\\sub 4}"));                 // CuSO4: the 4 lowered
        QVERIFY(rtf.contains("\\clbrdrb\\brdrs\\brdrw60")); // the line under the starting substances
        QVERIFY(data->html().contains("<sub>2</sub>"));
        // The star of CuSO4*5H2O becomes a raised dot here, while the plain text export keeps the
        // star.
        QVERIFY(data->text().contains("1\tCuSO4·5H2O\t250.0000\t250\n"));
        QVERIFY(data->text().contains("Расчет навесок\n"));

        QCOMPARE(m_beeps, QList<BeepSound>{BeepSound::Default});
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].kind, mtInformation);
        QCOMPARE(m_boxes[0].helpContext, HelpPreview);
        QCOMPARE(m_boxes[0].text, QStringLiteral("Протокол в формате MS Word 6.0\r\nскопирован в буфер обмена."));
        QVERIFY(WordCommands()->isEmpty()); // sent and executed
    }

    void wordTableFailure()
    {
        // A word processor that takes the first macro and refuses the next.
        struct Refusing : WordConversation {
            // Counts calls: the first makes n 1 and is accepted, the second makes it 2 and is
            // refused, so the export breaks off midway.
            int n = 0;
            bool ExecuteMacro(const QString &) override { return ++n < 2; }
        };
        // The first function tells whether a word processor is there, the second opens a
        // conversation and hands its ownership to the caller.
        SetWordServer({[] { return true; }, [] { return std::make_unique<Refusing>(); }});
        Language = LanguageEnglish;
        makeWindows();
        // Known text, unlike the empty clipboard init leaves, shows that a failed export neither
        // replaces nor clears what was there.
        QGuiApplication::clipboard()->setText("kept");
        item("NWord")->trigger();
        QCOMPARE(clipboardText(), QStringLiteral("kept"));
        QCOMPARE(m_beeps, QList<BeepSound>{BeepSound::Question});
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].kind, mtCustom);
        QCOMPARE(m_boxes[0].caption, DefaultCaption(mtCustom));
        QCOMPARE(m_boxes[0].buttons, MsgButtons(mbOK));
        QCOMPARE(m_boxes[0].helpContext, 0);
        QCOMPARE(m_boxes[0].text,
                 QStringLiteral("Unexpected error at the attempt of copying\r\nof protocol in MS Word 6.0 format into Clipboard."));
        // The list keeps its commands until the next export empties it.
        QVERIFY(WordCommands()->size() > 10);
        // The first macro was accepted, yet it is still at the head: commands are not taken off
        // one by one as they are executed.
        QCOMPARE(WordCommands()->first(), QStringLiteral("[FileNew]"));
    }

    void wordItemFollowsTheLookup()
    {
        // The lookup says no and the item is not triggered, so the conversation maker can stay
        // empty.
        SetWordServer({[] { return false; }, {}});
        makeWindows();
        QVERIFY(!item("NWord")->isEnabled());
        QVERIFY(item("N11")->isEnabled());
        QVERIFY(item("MSExcel501")->isEnabled());
        // The list lives as long as the window.
        QVERIFY(WordCommands());
        // Deleted by hand to see the list go with it. The pointer is nulled so that cleanup does
        // not meet a dangling one.
        delete FormPreview;
        FormPreview = nullptr;
        QVERIFY(!WordCommands());
    }
};

// The Q_OBJECT class is defined in this source, so its moc output is included below, after the
// complete class.
QTEST_MAIN(TestPreviewExports)
#include "tst_previewexports.moc"
