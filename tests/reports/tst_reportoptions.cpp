// Record 104's option text and dish weight, the placement precedence, and the
// texts of the report, the preview menu and the dish-weight dialog.

#include "reports/reportcaptions.h"
#include "reports/reportoptions.h"

#include <QLocale>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

using namespace vx;

// Plain functions are tested here, without a window or a database: options to text and back,
// weights to text and back, and the tables of captions. The default locale is the shared state
// that some tests change and put back.
class TestReportOptions : public QObject {
    Q_OBJECT
private slots:
    void defaultsEncodeAsWithoutRecord();
    void decodeReadsPositionByPosition_data();
    void decodeReadsPositionByPosition();
    void encodeDecodeRoundTrip();
    void placementPrecedence_data();
    void placementPrecedence();
    void optionNames();
    void dishWeightText_data();
    void dishWeightText();
    void dishWeightUnderOtherLocale();
    void dishWeightUnderEveryRegion_data();
    void dishWeightUnderEveryRegion();
    void fixed5_data();
    void fixed5();
    void reportCaptions();
    void previewMenu();
    void dishWeightTexts();
};

void TestReportOptions::defaultsEncodeAsWithoutRecord()
{
    // "+" at positions 1 to 5, 8, 10 and 13, "-" at the other 32.
    const QString text = EncodeReportOptions(ReportOptions{});
    // Forty positions for fourteen options: the first 13 are spelled out, the 14th is the first of
    // the 27 minus signs, and the last 26 belong to no option.
    QCOMPARE(text.size(), 40);
    QCOMPARE(text, QStringLiteral("+++++--+-+--+") + QString(27, QLatin1Char('-')));
}

void TestReportOptions::decodeReadsPositionByPosition_data()
{
    QTest::addColumn<QString>("text");
    // Position 1 of the record's text is the first character here.
    QTest::addColumn<QString>("checked"); // 14 characters, 1 = checked

    QTest::newRow("all minus") << QString(40, QLatin1Char('-')) << "00000000000000";
    QTest::newRow("all plus") << QString(40, QLatin1Char('+')) << "11111111111111";
    // An empty text unchecks everything; it does not bring back the defaults, which have eight
    // options checked.
    QTest::newRow("empty") << QString() << "00000000000000";
    // Positions past the end of a short text count as unchecked: "++-+" gives 1101 and ten zeros.
    QTest::newRow("short text") << "++-+" << "11010000000000";
    QTest::newRow("other characters are not plus") << "x+ +*+-+-+-+-+" << "01010101010101";
    // Decoding keeps both marks, at positions 7 and 9. Which of the two wins is settled later, by
    // ReportPlacement().
    QTest::newRow("left and right both") << "------+-+-----" << "00000010100000";
}

void TestReportOptions::decodeReadsPositionByPosition()
{
    QFETCH(QString, text);
    QFETCH(QString, checked);
    const ReportOptions o = DecodeReportOptions(text);
    // Only the first fourteen positions are compared, so the 40 character rows do not test the
    // rest.
    for (int i = 0; i < ReportOptionCount; ++i)
        QCOMPARE(o.checked[size_t(i)], checked.at(i) == QLatin1Char('1'));
}

// Switches options both on and off, so that a decoder that merely returned the defaults would be
// caught.
void TestReportOptions::encodeDecodeRoundTrip()
{
    ReportOptions o;
    o[ReportOption::NPlus] = true;
    o[ReportOption::NHeader] = false;
    o[ReportOption::NzsFit] = false;
    o[ReportOption::Nzs100] = true;
    const QString text = EncodeReportOptions(o);
    // Index 14 is position 15, the first one without an option. From there to 40 the text stays at
    // minus, whatever is checked.
    QCOMPARE(text.mid(14), QString(26, QLatin1Char('-')));
    QCOMPARE(DecodeReportOptions(text), o);
}

void TestReportOptions::placementPrecedence_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("placement");
    // Test columns hold plain int, so the placements are converted here and again in the
    // comparison.
    const int L = int(Placement::Left), C = int(Placement::Center), R = int(Placement::Right);
    QTest::newRow("left") << true << false << false << L;
    QTest::newRow("center") << false << true << false << C;
    QTest::newRow("right") << false << false << true << R;
    // With nothing checked the report goes to the right, just as if only that option were checked.
    QTest::newRow("none") << false << false << false << R;
    QTest::newRow("all") << true << true << true << L;
    QTest::newRow("left right") << true << false << true << L;
    // The order is left, then center, then right: with left unchecked and the other two checked,
    // center wins.
    QTest::newRow("center right") << false << true << true << C;
}

void TestReportOptions::placementPrecedence()
{
    QFETCH(bool, left);
    QFETCH(bool, center);
    QFETCH(bool, right);
    QFETCH(int, placement);
    ReportOptions o;
    o[ReportOption::NLeft] = left;
    o[ReportOption::NCenter] = center;
    o[ReportOption::NRight] = right;
    QCOMPARE(int(ReportPlacement(o)), placement);
}

void TestReportOptions::optionNames()
{
    QCOMPARE(ReportOptionName(1), QStringLiteral("NHeader"));
    QCOMPARE(ReportOptionName(14), QStringLiteral("NPlus"));
    // Positions run from 1 to 14; the numbers on either side give an empty name, not a
    // neighbour's.
    QVERIFY(ReportOptionName(0).isEmpty());
    QVERIFY(ReportOptionName(15).isEmpty());
    for (int i = 1; i <= ReportOptionCount; ++i) {
        // Name and position must lead back to each other, since the record knows options by
        // position and the menu by name.
        QCOMPARE(ReportOptionPosition(ReportOptionName(i)), i);
        // Every option is a checkable item of the preview menu.
        const PreviewMenuItem *m = FindPreviewMenuItem(ReportOptionName(i));
        QVERIFY2(m && m->checkable, qPrintable(ReportOptionName(i)));
        // The menu table and ReportOptions{} each state the defaults. A default changed in one
        // must be changed in the other, or this fails; the index is one less because positions
        // count from 1.
        QCOMPARE(m->checked, ReportOptions{}.checked[size_t(i - 1)]);
    }
    // Zero means that the name is not an option; no option has that position.
    QCOMPARE(ReportOptionPosition(QStringLiteral("NFont")), 0);
}

void TestReportOptions::dishWeightText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("weight");
    // An empty field is accepted and means no dish weight; it is not an error.
    QTest::newRow("empty is 0") << "" << true << 0.0;
    QTest::newRow("full stop") << "12.5" << true << 12.5;
    QTest::newRow("comma") << "12,5" << true << 12.5;
    QTest::newRow("integer") << "3" << true << 3.0;
    QTest::newRow("negative") << "-0.25" << true << -0.25;
    QTest::newRow("surrounding blanks") << " 2.5 " << true << 2.5;
    // For refused texts the expected weight is 7, the value the test puts in beforehand: a refusal
    // must leave the caller's number alone.
    QTest::newRow("not a number") << "abc" << false << 7.0;
    QTest::newRow("two separators") << "1.2.3" << false << 7.0;
}

void TestReportOptions::dishWeightText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, weight);
    double w = 7.0;
    QCOMPARE(DishWeightFromText(text, w), ok);
    QCOMPARE(w, weight);
}

void TestReportOptions::dishWeightUnderOtherLocale()
{
    // Written under one regional setting, read under the other: the value
    // comes back exactly, whichever separator the text carries.
    const QLocale saved;
    // Chosen for their texts: a third needs many digits, 1e-7 may bring an exponent, and
    // 123456789.125 is long enough for regional settings to group its digits.
    const double values[] = {0.22587, 1.0 / 3.0, 1e-7, 123456789.125, -2.5, 0.0};
    for (const char *name : {"de_DE", "en_US", "ru_RU"}) {
        QLocale::setDefault(QLocale(QLatin1String(name)));
        for (double v : values) {
            const QString text = DishWeightToText(v);
            // Neither a blank nor a no-break space (0xA0) may part the digits into groups.
            QVERIFY2(!text.contains(QLatin1Char(' ')) && !text.contains(QChar(0xA0)), qPrintable(text));
            for (const char *other : {"de_DE", "en_US"}) {
                QLocale::setDefault(QLocale(QLatin1String(other)));
                // A start value that is not in the list, so that a read that sets nothing is
                // noticed.
                double back = 42;
                QVERIFY2(DishWeightFromText(text, back), qPrintable(text));
                QCOMPARE(back, v);
            }
            // The inner loop left another locale set. Without this line the next value would be
            // written under that one and not under `name`.
            QLocale::setDefault(QLocale(QLatin1String(name)));
        }
    }
    QLocale::setDefault(saved);

    // A value whose shortest text is longer than the field keeps fewer digits
    // rather than being cut into another number.
    const double tiny = -1.2345678901234567e-300;
    const QString text = DishWeightToText(tiny);
    QVERIFY2(text.size() <= MassFieldLength, qPrintable(text));
    double back = 0;
    QVERIFY(DishWeightFromText(text, back));
    // The ratio is compared, because the plain difference of two numbers near 1e-300 would pass
    // any ordinary limit.
    QVERIFY(qAbs(back / tiny - 1) < 1e-12);
}

void TestReportOptions::dishWeightUnderEveryRegion_data()
{
    QTest::addColumn<QString>("locale");
    // Native digits, a regional minus or a regional exponent, a decimal
    // separator other than "." and ",", or a plain one.
    for (const char *name : {"ar_EG", "ar_SA", "fa_IR", "ps_AF", "ur_PK", "bn_BD", "mr_IN", "ne_NP", "my_MM", "sv_SE",
                             "nb_NO", "fi_FI", "eu_ES", "lt_LT", "de_DE", "de_CH", "fr_FR", "ru_RU", "en_US", "C"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestReportOptions::dishWeightUnderEveryRegion()
{
    // Record 104 is written at the end of one run and read at the start of
    // the next: the weight must come back, and the dish-weight dialog, which
    // reads what the user types with "." or ",", must read it too.
    QFETCH(QString, locale);
    // A failed check returns from the function at once; the guard puts the locale back on that way
    // out too.
    const auto restore = qScopeGuard([saved = QLocale()] { QLocale::setDefault(saved); });
    QLocale::setDefault(QLocale(locale));
    for (const double v : {12.5, -3.25, 1e-7, 0.22587, -123456.789}) {
        const QString text = DishWeightToText(v);
        QVERIFY2(text.size() <= MassFieldLength, qPrintable(text));
        // isDigit() is true for the digits of every script, so the limit of 128 keeps out native
        // ones. Anything else must be one of the five listed signs, which rules out a regional
        // minus or a group separator.
        for (const QChar c : text)
            QVERIFY2(c.isDigit() ? c.unicode() < 128 : QStringLiteral(".,-+e").contains(c), qPrintable(text));
        double back = 42;
        QVERIFY2(DishWeightFromText(text, back), qPrintable(text));
        QCOMPARE(back, v);
        // Read again after a second run wrote what it read.
        back = 42;
        QVERIFY(DishWeightFromText(DishWeightToText(v), back));
        QCOMPARE(back, v);
        double typed = 42;
        // TextToFloat() stands for the dialog's reading of typed text; the stored text has to pass
        // it unchanged.
        QVERIFY2(TextToFloat(text, typed), qPrintable(text));
        QCOMPARE(typed, v);
        // A record written in the full regional form by an earlier version
        // still reads under the same settings.
        const QString regional = QLocale().toString(v, 'g', QLocale::FloatingPointShortest);
        back = 42;
        QVERIFY2(DishWeightFromText(regional, back), qPrintable(regional));
        QCOMPARE(back, v);
    }
}

void TestReportOptions::fixed5_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0.00000";
    QTest::newRow("one") << 1.0 << "1.00000";
    // The sixth decimal, a 4, is rounded away.
    QTest::newRow("rounded") << 0.225874 << "0.22587";
    QTest::newRow("negative") << -2.5 << "-2.50000";
    // Fifteen digits before the point and five after it: the text grows to 21 characters and no
    // digit is dropped to fit a width.
    QTest::newRow("large, never cut") << 123456789012345.0 << "123456789012345.00000";
}

void TestReportOptions::fixed5()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Fixed5(value), text);
}

void TestReportOptions::reportCaptions()
{
    // Language 1 is Russian and 2 English. The neighbours 0 and 3 must give nothing, not fall back
    // to one of them.
    const auto ru = ReportCaptionsFor(1);
    const auto en = ReportCaptionsFor(2);
    QVERIFY(ru && en);
    QVERIFY(!ReportCaptionsFor(0));
    QVERIFY(!ReportCaptionsFor(3));
    QCOMPARE(ru->DateText, QStringLiteral("Дата и время печати "));
    QCOMPARE(en->DateText, QStringLiteral("Printing date and time "));
    QCOMPARE(ru->ReportTitle, QStringLiteral("Расчет навесок"));
    QCOMPARE(en->ReportTitle, QStringLiteral("Mass calculation"));
    QCOMPARE(ru->ProgramLine, QStringLiteral("Произведен при помощи программы Vobrenix v.2.2"));
    QCOMPARE(en->ProgramLine, QStringLiteral("by the program Vobrenix v.2.2"));
    // Joined with bars, so that one comparison covers eight labels and a swap of two of them shows
    // as well.
    QCOMPARE(en->QRLabel1 + "|" + en->QRLabel2 + "|" + en->QRLabel5 + "|" + en->QRLabel6 + "|" + en->QRLabel3 + "|"
                 + en->QRLabel7 + "|" + en->QRLabel8 + "|" + en->QRL7_d,
             QStringLiteral("Equation|coefficient|Chemical compound|Mole|mass|Compound|weight|Weight +"));
    QCOMPARE(ru->QRLabel1 + "|" + ru->QRLabel2 + "|" + ru->QRLabel5 + "|" + ru->QRLabel6 + "|" + ru->QRLabel3 + "|"
                 + ru->QRLabel7 + "|" + ru->QRLabel8 + "|" + ru->QRL7_d,
             QStringLiteral("Коэффициент|в уравнении|Химическое соединение|Молярная|масса|Масса|реагента|Масса +"));
    // Null, not merely empty: an unknown label and an unknown language are both told apart from a
    // caption that has no text.
    QVERIFY(ReportCaption(QStringLiteral("QRL8_d"), 1).isNull());
    QVERIFY(ReportCaption(QStringLiteral("QRLabel1"), 5).isNull());
}

void TestReportOptions::previewMenu()
{
    // Captions with their blanks, a few of each kind.
    QCOMPARE(PreviewCaption(QStringLiteral("N1"), 1), QStringLiteral("  Форма   "));
    // The blanks at both ends are part of the caption, so the comparison does not trim them.
    QCOMPARE(PreviewCaption(QStringLiteral("N1"), 2), QStringLiteral(" Format "));
    QCOMPARE(PreviewCaption(QStringLiteral("N3"), 2), QStringLiteral("   Justify :"));
    QCOMPARE(PreviewCaption(QStringLiteral("N8"), 1), QStringLiteral("   Масштаб просмотра   "));
    QCOMPARE(PreviewCaption(QStringLiteral("N14"), 2), QStringLiteral("  Close  "));
    QCOMPARE(PreviewCaption(QStringLiteral("NProd"), 2), QStringLiteral("Reactants"));
    // This caption is the same in both languages, so the two are compared with each other.
    QCOMPARE(PreviewCaption(QStringLiteral("NWord"), 1), PreviewCaption(QStringLiteral("NWord"), 2));
    QVERIFY(PreviewCaption(QStringLiteral("NFont"), 0).isNull());
    QCOMPARE(PreviewWindowCaption(1), QStringLiteral("Окно печати"));
    QCOMPARE(PreviewWindowCaption(2), QStringLiteral("Preview"));

    // Four submenus on the bar plus the close item; names unique.
    QStringList bar;
    QSet<QString> names;
    for (const PreviewMenuItem &m : PreviewMenuItems()) {
        // An item without a parent stands on the bar itself; the order of the table is the order
        // on the bar.
        if (!m.parent)
            bar << QLatin1String(m.name);
        // Separators are left out of the check for unique names. Items are looked up by name, so
        // two of the others may not share one.
        if (m.kind != PreviewItemKind::Separator) {
            QVERIFY2(!names.contains(QLatin1String(m.name)), m.name);
            names.insert(QLatin1String(m.name));
        }
    }
    QCOMPARE(bar, (QStringList{"N1", "N8", "N13", "N14"}));
}

void TestReportOptions::dishWeightTexts()
{
    QCOMPARE(DishWeightCaption(1), QStringLiteral("Ввод веса посуды"));
    QCOMPARE(DishWeightCaption(2), QStringLiteral("Enter the weight to add"));
    // An empty text is still quoted, as two quote marks with nothing between them.
    QCOMPARE(DishWeightRefusal(QString(), 1), QStringLiteral("Не получается преобразование \"\" в число"));
    // The text is shown as it was typed, with its trailing blank.
    QCOMPARE(DishWeightRefusal(QStringLiteral("2.5 "), 2), QStringLiteral("Invalid transform \"2.5 \" to digital value"));
    QVERIFY(DishWeightRefusal(QStringLiteral("x"), 3).isNull());
}

// No window is made here, so the tests run without a display. A test that made a widget would need
// QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestReportOptions)
#include "tst_reportoptions.moc"
