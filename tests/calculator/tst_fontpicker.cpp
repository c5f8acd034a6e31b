// The font dialog with its colour choice, answered through its hook.
#include "calculator/fontpicker.h"
#include "common/grab.h"
#include "engine/settings.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

using namespace vx;

namespace {

// An installed family other than `than` that has a bold face.
QString SomeOtherFamily(const QString &than)
{
    // Private families and families without a style named exactly "Bold" are skipped, so a caller
    // can ask for bold without the face being replaced or synthesised.
    for (const QString &family : QFontDatabase::families())
        if (family != than && !QFontDatabase::isPrivateFamily(family)
            && QFontDatabase::styles(family).contains(QStringLiteral("Bold")))
            return family;
    // An empty name is a valid answer: choiceTaken then stays with the family it already has and
    // skips the check of the name.
    return {};
}

} // namespace

// Tests of PickFont install a hook that receives the picker in place of a user. The hook's result
// stands for the button: true confirms and PickFont returns true, false cancels. Tests of the
// widget alone build a FontPicker directly.
class TstFontPicker : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row. The hook and Language are global, and several hooks
    // capture locals by reference, so a hook left behind would refer to variables that are gone.
    void cleanup()
    {
        SetFontPickerHook({});
        Language = LanguageRussian;
    }

    void showsTheFontGiven()
    {
        TFont font(QStringLiteral("DejaVu Sans"), 14, fsBold | fsUnderline, clBlue);
        // Without this flag a PickFont that returned false without calling the hook would pass
        // with nothing compared.
        bool asked = false;
        SetFontPickerHook([&](FontPicker &picker) {
            asked = true;
            const QFont shown = picker.fontDialog()->currentFont();
            // A failing QCOMPARE does a plain return, which does not compile in a lambda returning
            // bool; the inner lambda returns void and takes it.
            [&] {
                QCOMPARE(shown.family(), QStringLiteral("DejaVu Sans"));
                QCOMPARE(shown.pointSize(), 14);
                QVERIFY(shown.bold());
                QVERIFY(shown.underline());
                QCOMPARE(picker.color(), clBlue);
                QCOMPARE(picker.colorBox()->currentText(), QStringLiteral("Синий"));
                QCOMPARE(picker.objectName(), QStringLiteral("FDlg"));
            }();
            return false;
        });
        QVERIFY(!PickFont(font));
        QVERIFY(asked);
    }

    void colourKept_data()
    {
        // The system colours must come back as themselves, not as the RGB value they stand for at
        // the moment, and a free value must survive though no named entry matches it.
        QTest::addColumn<TColor>("color");
        QTest::newRow("named") << clRed;
        QTest::newRow("system window text") << clWindowText;
        QTest::newRow("system highlight") << clHighlight;
        QTest::newRow("custom") << TColor(0x123456);
    }
    void colourKept()
    {
        QFETCH(TColor, color);
        // An old Windows face keeps its name when only confirmed.
        TFont font(QStringLiteral("Arial Cyr"), 12, fsItalic, color);
        // QFont has no charset, so this value survives only if it is carried over from the font
        // passed in.
        font.Charset = 204;
        const TFont before = font;
        SetFontPickerHook([](FontPicker &) { return true; });
        QVERIFY(PickFont(font));
        QCOMPARE(font.Color, color);
        QCOMPARE(font.Name, QStringLiteral("Arial Cyr"));
        QCOMPARE(font.Size, 12);
        QCOMPARE(font.Style, FontStyles(fsItalic));
        QCOMPARE(font.Charset, 204);
        QCOMPARE(font, before);
    }

    void choiceTaken()
    {
        TFont font(QStringLiteral("DejaVu Sans"), 10, 0, clBlack);
        const QString other = SomeOtherFamily(QStringLiteral("DejaVu Sans"));
        SetFontPickerHook([&](FontPicker &picker) {
            // With no second family installed, size, bold and strikeout still change, so the rest
            // of the test keeps its worth.
            QFont chosen(other.isEmpty() ? QStringLiteral("DejaVu Sans") : other);
            chosen.setPointSize(18);
            chosen.setBold(true);
            chosen.setStrikeOut(true);
            picker.fontDialog()->setCurrentFont(chosen);
            QComboBox *box = picker.colorBox();
            // Moving the index is all a user's choice does; the colour must follow from the box's
            // own signal. The entry is looked up by its Russian text.
            box->setCurrentIndex(box->findText(QStringLiteral("Зелёный")));
            return true;
        });
        QVERIFY(PickFont(font));
        QCOMPARE(font.Color, clGreen);
        QCOMPARE(font.Size, 18);
        QVERIFY(font.has(fsBold));
        QVERIFY(font.has(fsStrikeOut));
        QVERIFY(!font.has(fsItalic));
        if (!other.isEmpty())
            QCOMPARE(font.Name, other);
    }

    void cancelChangesNothing()
    {
        TFont font(QStringLiteral("DejaVu Sans"), 10, 0, clMaroon);
        const TFont before = font;
        // Colour and size are both changed before the refusal, so a picker that wrote into the
        // caller's font as it went would be caught.
        SetFontPickerHook([](FontPicker &picker) {
            picker.setColor(clAqua);
            QFont f = picker.fontDialog()->currentFont();
            f.setPointSize(30);
            picker.fontDialog()->setCurrentFont(f);
            return false;
        });
        QVERIFY(!PickFont(font));
        QCOMPARE(font, before);
    }

    void colourList()
    {
        FontPicker picker;
        picker.setLanguage(LanguageEnglish);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Font"));
        const QList<TColor> named = FontPicker::namedColors();
        QCOMPARE(named.size(), 16);
        QCOMPARE(named.first(), clBlack);
        QCOMPARE(named.last(), clWhite);
        // Sixteen colours, the one shown when it is none of them, and "Other...".
        picker.setColor(clWindowText);
        // 16 named + 1 for the window text colour + 1 for "Other..." = 18, which puts "Other..."
        // at index 17.
        QCOMPARE(picker.colorBox()->count(), 18);
        QCOMPARE(picker.colorBox()->currentText(), QStringLiteral("Window text"));
        QCOMPARE(picker.colorBox()->itemText(17), QStringLiteral("Other..."));
        picker.setColor(clYellow);
        QCOMPARE(picker.colorBox()->currentText(), QStringLiteral("Yellow"));
        QCOMPARE(picker.color(), clYellow);
        // The sample shows the colour chosen.
        QLineEdit *sample = nullptr;
        // QFontDialog offers no accessor for its sample; it is told from the family, style and
        // size edits by sitting directly in a group box.
        for (QLineEdit *edit : picker.fontDialog()->findChildren<QLineEdit *>())
            if (qobject_cast<QGroupBox *>(edit->parentWidget()))
                sample = edit;
        QVERIFY(sample);
        QCOMPARE(sample->palette().color(QPalette::Text), QColor(255, 255, 0));
        // No setColor here: the index change alone must reach both the sample and color().
        picker.colorBox()->setCurrentIndex(picker.colorBox()->findText(QStringLiteral("Navy")));
        QCOMPARE(sample->palette().color(QPalette::Text), QColor(0, 0, 0x80));
        QCOMPARE(picker.color(), clNavy);
        picker.setColor(clYellow);
        // Choosing "Other..." without the dialog leaves the colour as it was.
        picker.colorBox()->setCurrentIndex(picker.colorBox()->count() - 1);
        QCOMPARE(picker.color(), clYellow);
        // Switching the language keeps the colour.
        picker.setLanguage(LanguageRussian);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Шрифт"));
        QCOMPARE(picker.color(), clYellow);
        QCOMPARE(picker.colorBox()->currentText(), QStringLiteral("Жёлтый"));
    }

    void captionAndLanguage()
    {
        // PickFont gets no language argument, so the picker has to take it from this global.
        Language = LanguageEnglish;
        TFont font;
        QString title;
        QString colourLabel;
        SetFontPickerHook([&](FontPicker &picker) {
            title = picker.windowTitle();
            colourLabel = picker.findChild<QLabel *>("ColorLabel")->text();
            return false;
        });
        PickFont(font);
        QCOMPARE(title, QStringLiteral("Font"));
        QCOMPARE(colourLabel, QStringLiteral("&Colour:"));
        // The third argument replaces the standard caption. The same hook is still installed and
        // overwrites title on this second call.
        PickFont(font, nullptr, QStringLiteral("Subheaders"));
        QCOMPARE(title, QStringLiteral("Subheaders"));
    }

    void escapeInsideClosesThePicker()
    {
        FontPicker picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QWidget *inner = picker.fontDialog()->findChild<QListView *>();
        QVERIFY(inner);
        inner->setFocus();
        // The key goes to a list inside the embedded font dialog. That dialog is a QDialog too and
        // would by default take Escape for itself, vanishing and leaving an empty picker open.
        QTest::keyClick(inner, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Rejected));
        // isVisible() would be false here anyway because the parent is closed; isHidden() tells
        // whether the inner dialog was itself hidden.
        QVERIFY(!picker.fontDialog()->isHidden());
    }

    void picture()
    {
        for (int language : {LanguageRussian, LanguageEnglish}) {
            FontPicker picker;
            picker.setLanguage(language);
            picker.setFontDescription(TFont(QStringLiteral("Arial Cyr"), 14, fsBold, clBlue));
            picker.show();
            QVERIFY(QTest::qWaitForWindowExposed(&picker));
            // A box narrower than its hint would cut colour names. Both languages are tried
            // because their texts differ in length.
            QVERIFY(picker.colorBox()->width() >= picker.colorBox()->sizeHint().width());
            test::GrabIfAsked(picker, language == LanguageRussian ? QStringLiteral("fontpicker_ru")
                                                                  : QStringLiteral("fontpicker_en"));
        }
    }
};

QTEST_MAIN(TstFontPicker)
#include "tst_fontpicker.moc"
