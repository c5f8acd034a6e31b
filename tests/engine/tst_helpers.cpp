// Text and number helpers: reading reals, trimming, number texts, padding,
// formula pieces, colour numbers, fonts that keep their colour, the shared
// text buffer.
#include "engine/helpers.h"

#include <QCoreApplication>
#include <QLocale>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>

using namespace vx;

// Mostly table-driven checks of free functions. The readers share one contract seen throughout: a
// refused text returns false and also sets the number to 0.
class TstHelpers : public QObject {
    Q_OBJECT

private slots:
    // Comma and point both count as the decimal sign, but a text may have just one of them, so
    // "1,000.5" is refused and not read as a thousand. Blanks are accepted in front and nowhere
    // else.
    void textToFloat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "2,5" << true << 2.5;
        QTest::newRow("point") << "2.5" << true << 2.5;
        QTest::newRow("leading blank") << " 2.5" << true << 2.5;
        QTest::newRow("leading blanks comma") << "   2,5" << true << 2.5;
        QTest::newRow("trailing blank") << "2.5 " << false << 0.0;
        QTest::newRow("inner blank") << "2 5" << false << 0.0;
        QTest::newRow("leading tab") << "\t2.5" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("comma and point") << "1,000.5" << false << 0.0;
        QTest::newRow("point and comma") << "1.000,5" << false << 0.0;
        QTest::newRow("exponent") << "-3e2" << true << -300.0;
        QTest::newRow("exponent upper signed") << "1.5E+3" << true << 1500.0;
        QTest::newRow("exponent negative") << "25e-1" << true << 2.5;
        QTest::newRow("exponent with comma") << "2,5e1" << true << 25.0;
        // An exponent needs at least one digit; a text that breaks off is refused as a whole and
        // its leading 1 is not kept.
        QTest::newRow("exponent without digits") << "1e" << false << 0.0;
        QTest::newRow("exponent sign only") << "1e+" << false << 0.0;
        QTest::newRow("plus") << "+7" << true << 7.0;
        QTest::newRow("minus comma") << "-0,25" << true << -0.25;
        QTest::newRow("two signs") << "+-1" << false << 0.0;
        QTest::newRow("blank after sign") << "- 1" << false << 0.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("leading comma") << ",5" << true << 0.5;
        QTest::newRow("point alone") << "." << false << 0.0;
        QTest::newRow("comma alone") << "," << false << 0.0;
        QTest::newRow("minus alone") << "-" << false << 0.0;
        QTest::newRow("plus alone") << "+" << false << 0.0;
        QTest::newRow("minus point") << "-." << false << 0.0;
        QTest::newRow("minus comma alone") << "-," << false << 0.0;
        QTest::newRow("point exponent") << ".e5" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("infinity") << "-Infinity" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("hex") << "0x1A" << false << 0.0;
        QTest::newRow("hex dollar") << "$1A" << false << 0.0;
        // A value beyond the range of a double is refused and does not become infinity, while the
        // largest finite one is still read.
        QTest::newRow("overflow") << "1e400" << false << 0.0;
        QTest::newRow("overflow negative") << "-1e400" << false << 0.0;
        QTest::newRow("largest") << "1.7976931348623157e308" << true << 1.7976931348623157e308;
        QTest::newRow("zero") << "0" << true << 0.0;
        // The exponent alone would overflow, but a zero mantissa keeps the value at 0.
        QTest::newRow("zero exponent") << "0e999" << true << 0.0;
        // Digits of another script are refused, although Unicode classes them as digits.
        QTest::newRow("other digits") << QString::fromUtf8("١٢") << false << 0.0;
        QTest::newRow("thousands") << "1 000" << false << 0.0;
    }
    void textToFloat()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // A start value found nowhere in the table shows that a refusal really writes 0 and does
        // not leave the variable as it was.
        double v = 123.0;
        QCOMPARE(TextToFloat(text, v), ok);
        QCOMPARE(v, value);
        QVERIFY(std::isfinite(v));
    }

    // 1e-400 is smaller than any double above zero. Unlike overflow this is accepted, and the
    // result may be 0 or a tiny number; starting at 1 proves that it was written.
    void textToFloatUnderflowIsNumber()
    {
        double v = 1;
        QVERIFY(TextToFloat("1e-400", v));
        QVERIFY(v >= 0 && v < 1e-300);
    }

    // The numbers the program keeps in its tables read back under every
    // regional setting Qt knows, written under any of them.
    void keptNumbersUnderEveryLocale()
    {
        // The default locale belongs to the whole process. The guard puts it back even when a
        // failing QVERIFY2 leaves the function early.
        const auto restore = qScopeGuard([saved = QLocale()] { QLocale::setDefault(saved); });
        const QList<QLocale> all = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                            QLocale::AnyTerritory);
        // With an empty or very short list the loops below would pass without testing anything.
        QVERIFY(all.size() > 100);
        // The values cover what a locale or a short format could spoil: signs, fractions,
        // exponents of both signs, zero, and a third, which has no finite decimal form.
        const double values[] = {12.5, -3.25, 1e-7, 0.0, 1.0 / 3.0, -6.02214076e23, 1e300};
        // The plain C locale, one with a decimal comma, and one that may bring its own digits and
        // separators.
        const QLocale readers[] = {QLocale::c(), QLocale(QStringLiteral("de_DE")), QLocale(QStringLiteral("ar_EG"))};
        for (const QLocale &writer : all) {
            QLocale::setDefault(writer);
            for (double v : values) {
                const QString text = KeptNumberText(v);
                // Plain ASCII rules out locale-specific digits, minus signs and separators in the
                // stored text.
                for (const QChar c : text)
                    QVERIFY2(c.unicode() < 128, qPrintable(writer.name() + u' ' + text));
                for (const QLocale &reader : readers) {
                    QLocale::setDefault(reader);
                    double back = 42;
                    QVERIFY2(KeptNumberFromText(text, back), qPrintable(writer.name() + u' ' + text));
                    QCOMPARE(back, v);
                }
                // The reader loop has changed the default, so it is set back before the next value
                // is written; otherwise only the first value would be written under this locale.
                QLocale::setDefault(writer);
            }
        }
    }

    // At full precision the first value takes 24 characters. Cut off at 20 it would end in "e" and
    // lose its exponent, so digits have to go from the mantissa instead.
    void keptNumberFitsItsField_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("tiny negative") << -1.2345678901234567e-300 << 20;
        QTest::newRow("third") << 1.0 / 3.0 << 8;
        QTest::newRow("large") << 123456789.125 << 9;
    }
    void keptNumberFitsItsField()
    {
        // A text longer than its field keeps fewer digits rather than being
        // cut into another number.
        QFETCH(double, value);
        QFETCH(int, maxLength);
        const QString text = KeptNumberText(value, maxLength);
        QVERIFY2(text.size() <= maxLength, qPrintable(text));
        double back = 0;
        QVERIFY(KeptNumberFromText(text, back));
        // The difference is taken relative to the value, because 1e-300 and 123456789 have no
        // common absolute bound. The division requires that no value in the table is 0.
        QVERIFY2(qAbs(back / value - 1) < 1e-3, qPrintable(text));
    }

    void keptNumberRefusesNoNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "abc";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("infinite") << "inf";
    }
    // The start value 7 shows that a refused text resets the result to 0, as TextToFloat does.
    void keptNumberRefusesNoNumber()
    {
        QFETCH(QString, text);
        double v = 7;
        QVERIFY(!KeptNumberFromText(text, v));
        QCOMPARE(v, 0.0);
    }

    // Blanks are the only characters removed, and only at the two ends. In "\ta\t " the last blank
    // goes and the tab before it then stays.
    void trimSpaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("around") << "  a b  " << "a b";
        QTest::newRow("blanks only") << "    " << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("tabs stay") << "\ta\t " << "\ta\t";
        QTest::newRow("none") << "abc" << "abc";
    }
    void trimSpaces()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TrimSpaces(text), expected);
    }

    // Zeros are dropped only behind a decimal point, and the point goes too once nothing follows
    // it: "3.000" becomes "3". Without a point they belong to the number, so "1200" must not turn
    // into "12".
    void trimFractionZeros_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("fraction") << "1.2500" << "1.25";
        QTest::newRow("whole") << "3.000" << "3";
        QTest::newRow("negative") << "-0.50" << "-0.5";
        QTest::newRow("no zeros") << "2.75" << "2.75";
        QTest::newRow("no point keeps its zeros") << "1200" << "1200";
        QTest::newRow("zeros before the point stay") << "100.00" << "100";
        QTest::newRow("empty") << "" << "";
    }

    void trimFractionZeros()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(TrimFractionZeros(text), trimmed);
    }

    // Symbol and count are trimmed first, and if either is then empty the whole piece is empty. A
    // count of 1 is left out as in written formulas, but it is compared as text, so "1.0" stays.
    void formulaPiece_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Na2") << "Na" << "2" << "Na2";
        QTest::newRow("one left out") << "Cl" << "1" << "Cl";
        QTest::newRow("one with blanks") << "O" << "  1 " << "O";
        QTest::newRow("1.0 stays") << "O" << "1.0" << "O1.0";
        QTest::newRow("empty count") << "Cl" << "" << "";
        QTest::newRow("blank count") << "Cl" << "   " << "";
        QTest::newRow("empty symbol") << "" << "2" << "";
        QTest::newRow("blanks around both") << " H " << " 2 " << "H2";
        QTest::newRow("real count") << "Fe" << "0,5" << "Fe0,5";
    }
    void formulaPiece()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, count);
        QFETCH(QString, expected);
        QCOMPARE(FormulaPiece(symbol, count), expected);
    }

    // A count of zero or less gives an empty text, so callers may pass a computed width without
    // checking its sign.
    void repeatChar()
    {
        QCOMPARE(RepeatChar('-', 0), QString());
        QCOMPARE(RepeatChar('-', -3), QString());
        QCOMPARE(RepeatChar('=', 255), QString(255, QLatin1Char('=')));
        QCOMPARE(RepeatChar('x', 3), QString("xxx"));
    }

    // A text already as wide as asked, or wider, comes back whole: padding does not cut. When
    // centring leaves an odd number of blanks the extra one goes to the right, so "ab" in 7 gets 2
    // before and 3 after.
    void pads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left") << "L" << "abc" << 6 << "   abc";
        QTest::newRow("left longer") << "L" << "abc" << 2 << "abc";
        QTest::newRow("left exact") << "L" << "abc" << 3 << "abc";
        QTest::newRow("left zero") << "L" << "" << 0 << "";
        QTest::newRow("right") << "R" << "abc" << 5 << "abc  ";
        QTest::newRow("right longer") << "R" << "abcdef" << 3 << "abcdef";
        QTest::newRow("center odd") << "C" << "ab" << 7 << "  ab   ";
        QTest::newRow("center even") << "C" << "ab" << 6 << "  ab  ";
        QTest::newRow("center one") << "C" << "ab" << 3 << "ab ";
        QTest::newRow("center empty") << "C" << "" << 3 << "   ";
        QTest::newRow("center longer") << "C" << "abcd" << 2 << "abcd";
        QTest::newRow("left 255") << "L" << "x" << 255 << QString(254, QLatin1Char(' ')) + "x";
    }
    void pads()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        // The functions change the text they are given, so the fetched copy is both input and
        // result.
        if (kind == "L")
            PadLeft(text, width);
        else if (kind == "R")
            PadRight(text, width);
        else
            PadCenter(text, width);
        QCOMPARE(text, expected);
    }

    // The result is the position in this table counted from 1, which leaves 0 free for a colour
    // that is not in it. The order of the table is thus part of what is checked.
    void colorIndex()
    {
        const TColor table[] = {clBlack, clBlue,  clAqua,   clLime,   clFuchsia, clRed,   clYellow, clWhite,
                                clNavy,  clTeal,  clGreen,  clPurple, clMaroon,  clOlive, clGray,   clSilver};
        for (int i = 0; i < 16; ++i)
            QCOMPARE(ColorIndex(table[i]), i + 1);
        // Colours built from components must equal the named constants, because the number is
        // looked up by value.
        QCOMPARE(ColorIndex(RGBColor(0, 0, 255)), 2);  // blue by components
        QCOMPARE(ColorIndex(RGBColor(255, 0, 0)), 6);  // red by components
        QCOMPARE(ColorIndex(RGBColor(192, 192, 192)), 16);
        QCOMPARE(ColorIndex(clWindowText), 0);
        QCOMPARE(ColorIndex(clWindow), 0);
        QCOMPARE(ColorIndex(clBtnFace), 0);
        // The system flag makes this a different value although its low part equals that of black,
        // so it must not be found.
        QCOMPARE(ColorIndex(clSystemColor | 0), 0);       // system "black" is no black
        QCOMPARE(ColorIndex(0x01000000u | clRed), 0);     // whole value compared
        QCOMPARE(ColorIndex(RGBColor(1, 2, 3)), 0);
    }

    // Name, size and style come from the source while the target's own red stays; all four differ
    // at the start, so a field copied or skipped by mistake shows up.
    void assignFontKeepColor()
    {
        TFont target("Old", 8, fsItalic, clRed);
        const TFont main("DejaVu Sans", 12, fsBold | fsUnderline, clBlack);
        AssignFontKeepColor(target, main);
        QCOMPARE(target.Name, QString("DejaVu Sans"));
        QCOMPARE(target.Size, 12);
        QCOMPARE(target.Style, FontStyles(fsBold | fsUnderline));
        QCOMPARE(target.Color, clRed);
    }

    // Follows one buffer through filling, overflow, growth and clearing; the steps build on one
    // another, so their order matters.
    void textBuffer()
    {
        TTextBuffer buf;
        QCOMPARE(buf.Capacity(), qsizetype(2047));
        QVERIFY(buf.Append(QString(2000, QLatin1Char('a'))));
        // 2000 + 47 fills the capacity exactly, which must still succeed; one more character is
        // then refused and the length stays as it was.
        QVERIFY(buf.Append(QString(47, QLatin1Char('b'))));
        QCOMPARE(buf.Length(), qsizetype(2047));
        QVERIFY(!buf.Append("c")); // full: nothing goes past the end
        QCOMPARE(buf.Length(), qsizetype(2047));
        // A text that is too long is cut to the capacity and stored, and false tells the caller
        // that part of it was lost.
        QVERIFY(!buf.Assign(QString(3000, QLatin1Char('x'))));
        QCOMPARE(buf.Text(), QString(2047, QLatin1Char('x')));
        // Raising the capacity keeps the contents: the 2047 characters stay and 100 more give
        // 2147.
        buf.SetCapacity(4096);
        QVERIFY(buf.Append(QString(100, QLatin1Char('y'))));
        QCOMPARE(buf.Length(), qsizetype(2147));
        buf.Clear();
        QVERIFY(buf.IsEmpty());
        // The local buffer used above is separate from the shared one, so filling it must leave no
        // trace there.
        QVERIFY(TextBuffer.IsEmpty()); // the shared one is empty at start
    }
};

// Runs with a core application and without a display; the generated file included after it
// supplies the meta-object of the class, which is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TstHelpers)
#include "tst_helpers.moc"
