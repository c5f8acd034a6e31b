// The about box offscreen: texts in both languages, its buttons, the help it
// asks for, its fonts and that nothing in it is cut.
#include "calculator/aboutbox.h"
#include "common/grab.h"
#include "engine/settings.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace vx;

namespace {

// Whether a label is high enough for its text at its width.
bool FitsIn(const QLabel *label)
{
    // The needed height depends on the width and font in effect, so call this once the box is
    // shown: showing can still change both, and an earlier answer may not hold for what the user
    // sees.
    return label->heightForWidth(label->width()) <= label->height();
}

} // namespace

// Each test builds its own box. helpAsked collects the contexts that reach the help handler, so a
// test can check both how often help was asked for and with which number.
class TstAboutBox : public QObject {
    Q_OBJECT

    QList<int> helpAsked;

private slots:
    // Runs before each test function and each data row. The language, the main font and the help
    // handler are globals, so all are set again here and no test depends on what the one before
    // left.
    void init()
    {
        helpAsked.clear();
        // The handler captures this object, so cleanup() has to take it out again.
        SetHelpHandler([this](int context) { helpAsked << context; });
        Language = LanguageRussian;
        MainFont = TFont(QStringLiteral("System"), 10, 0, clBlack);
    }
    void cleanup()
    {
        SetHelpHandler({});
        Language = LanguageRussian;
    }

    void texts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label1");
        QTest::newRow("russian") << LanguageRussian << QStringLiteral("О программе")
                                 << QStringLiteral("Перед Вами Vobrenix\n(программа для химических расчетов)\r\n");
        QTest::newRow("english")
            << LanguageEnglish << QStringLiteral("About")
            << QStringLiteral("This program has been designed to calculate masses of reagents and products\r\n");
    }
    void texts()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, label1);
        // Must come before the box is constructed: the caption and labels are compared right after
        // construction, before any show.
        Language = language;
        TAboutBox box;
        QCOMPARE(box.windowTitle(), caption);
        auto *l1 = box.findChild<QLabel *>("Label1");
        auto *l2 = box.findChild<QLabel *>("Label2");
        auto *l4 = box.findChild<QLabel *>("Label4");
        QVERIFY(l1 && l2 && l4);
        QCOMPARE(l1->text(), label1);
        QCOMPARE(l4->text(), QStringLiteral("Vobrenix v.2.2"));
        QCOMPARE(l4->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // The credit line: two lines of its own in each language.
        QCOMPARE(l2->text(), TAboutBox::Label2Text(language));
        QCOMPARE(l2->text().count(QLatin1Char('\n')), 1);
        // 3 - language names the other language as long as the two constants add up to 3, 1 and 2
        // changing places. This catches one credit text being used for both.
        QVERIFY(l2->text() != TAboutBox::Label2Text(3 - language));
        for (QLabel *l : {l1, l2, l4}) {
            // The mask drops the vertical flags, which share the same value.
            QCOMPARE(l->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            // Centred text is centred in the box only if its label spans the whole width: from 0,
            // and 361 wide against the 360 that geometry() expects of the box.
            QCOMPARE(l->x(), 0);
            QCOMPARE(l->width(), 361);
        }

        // The button captions do not change with the language.
        QCOMPARE(box.findChild<QPushButton *>("OKBtn")->text(), QStringLiteral("OK"));
        QCOMPARE(box.findChild<QPushButton *>("HelpBtn")->text(), QStringLiteral("Help"));

        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        for (QLabel *l : {l1, l2, l4})
            QVERIFY2(FitsIn(l), qPrintable(l->objectName()));
        // QRect::bottom() is the last row inside the rectangle. With Label2 starting at row 100,
        // Label1 may end at row 101 at the latest.
        QVERIFY(l1->geometry().bottom() <= l2->geometry().top() + 1);
        test::GrabIfAsked(box, language == LanguageRussian ? QStringLiteral("aboutbox_ru")
                                                           : QStringLiteral("aboutbox_en"));
    }

    void geometry()
    {
        TAboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *ok = box.findChild<QPushButton *>("OKBtn");
        auto *help = box.findChild<QPushButton *>("HelpBtn");
        QCOMPARE(box.width(), 360);
        // The width is fixed but the height is only a lower bound, as the box may grow to hold its
        // labels.
        QVERIFY(box.height() >= 194);
        QCOMPARE(ok->x(), 81);
        QCOMPARE(help->x(), 201);
        QVERIFY(ok->width() >= 77 && ok->height() >= 27);
        // OK starts at 81 and Help at 201, so OK can be at most 120 pixels wide: its last column
        // is then 200.
        QVERIFY(ok->geometry().right() < help->x());
        QVERIFY(ok->geometry().bottom() < box.height());
        QVERIFY(!ok->icon().isNull());
        QVERIFY(!help->icon().isNull());
        // Centred on the screen.
        const QPoint centre = box.screen()->availableGeometry().center();
        // The tolerance allows for the rounding of integer centres when a size is even.
        QVERIFY(qAbs(box.frameGeometry().center().x() - centre.x()) <= 2);
        QVERIFY(qAbs(box.frameGeometry().center().y() - centre.y()) <= 2);
    }

    void okButtonCloses()
    {
        TAboutBox box;
        // exec() blocks, so the click is queued first and runs inside the modal loop. Without it
        // the test would hang.
        QTimer::singleShot(0, &box, [&box] { box.findChild<QPushButton *>("OKBtn")->click(); });
        QCOMPARE(box.exec(), int(mrOk));
        QVERIFY(helpAsked.isEmpty());
    }

    void enterIsOk()
    {
        TAboutBox box;
        auto *ok = box.findChild<QPushButton *>("OKBtn");
        QVERIFY(ok->isDefault());
        // The key goes to the box, not to the button, so it is QDialog that has to pass Return on
        // to its default button.
        QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
        QCOMPARE(box.exec(), int(mrOk));
    }

    void helpContexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("context");
        QTest::newRow("russian") << LanguageRussian << 71251;
        QTest::newRow("english") << LanguageEnglish << 71351;
    }
    // The box and its buttons hold 71251 in both languages. Only the number handed to the handler
    // follows the language, 71351 for English.
    void helpContexts()
    {
        QFETCH(int, language);
        QFETCH(int, context);
        Language = language;
        TAboutBox box;
        QCOMPARE(box.helpContext(), 71251);
        QCOMPARE(box.findChild<QPushButton *>("OKBtn")->property("helpContext").toInt(), 71251);
        QCOMPARE(box.findChild<QPushButton *>("HelpBtn")->property("helpContext").toInt(), 71251);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        // The Help button asks once, and leaves the box open.
        box.findChild<QPushButton *>("HelpBtn")->click();
        QCOMPARE(helpAsked, QList<int>{context});
        QVERIFY(box.isVisible());
        // F1 on a button asks for the same context.
        QTest::keyClick(box.findChild<QPushButton *>("OKBtn"), Qt::Key_F1);
        // The outer parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        QCOMPARE(helpAsked, (QList<int>{context, context}));
    }

    void mainFontTakenOnShow()
    {
        // Set before the box exists and checked after the show. init() puts the usual font back
        // for the next test.
        MainFont = TFont(QStringLiteral("DejaVu Serif"), 14, fsBold, clGreen);
        TAboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *l1 = box.findChild<QLabel *>("Label1");
        auto *l2 = box.findChild<QLabel *>("Label2");
        auto *l4 = box.findChild<QLabel *>("Label4");
        QCOMPARE(l1->font().pointSize(), 14);
        QVERIFY(l2->font().bold());
        QCOMPARE(l1->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
        // The version keeps its design font and its blue.
        QCOMPARE(l4->font().pixelSize(), 13);
        QVERIFY(!l4->font().bold());
        QCOMPARE(l4->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // The larger font makes the box grow instead of cutting a label.
        for (QLabel *l : {l1, l2, l4})
            QVERIFY2(FitsIn(l), qPrintable(l->objectName()));
        auto *ok = box.findChild<QPushButton *>("OKBtn");
        QVERIFY(ok->y() >= l2->geometry().bottom());
        QVERIFY(ok->geometry().bottom() < box.height());
        test::GrabIfAsked(box, QStringLiteral("aboutbox_bigfont"));
    }

    void showAboutBoxFreesIt()
    {
        QVERIFY(!AboutBox);
        QPointer<TAboutBox> seen;
        // The timer has no context object because the box does not exist until ShowAboutBox()
        // makes it. The QPointer turns null when the box is deleted, which tells a freed box from
        // one merely hidden.
        QTimer::singleShot(0, [&seen] {
            seen = AboutBox;
            QVERIFY(AboutBox);
            AboutBox->findChild<QPushButton *>("OKBtn")->click();
        });
        QCOMPARE(ShowAboutBox(), int(mrOk));
        QVERIFY(!AboutBox);
        QVERIFY(seen.isNull());
    }
};

QTEST_MAIN(TstAboutBox)
#include "tst_aboutbox.moc"
