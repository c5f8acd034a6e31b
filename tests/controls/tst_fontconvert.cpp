// Colours and fonts as the screen shows them: system colours follow the
// palette, the old Windows faces come out as the installed fonts standing in
// for them.

#include "controls/fontconvert.h"
#include "platform/palettecolors.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>
#include <QtTest>

using namespace vx;

class TstFontConvert : public QObject {
    Q_OBJECT

private slots:
    void colors()
    {
        QCOMPARE(ToQColor(clRed), QColor(255, 0, 0));
        QCOMPARE(ToQColor(clBlue), QColor(0, 0, 255));
        QCOMPARE(ToQColor(clAqua), QColor(0, 255, 255));
        QCOMPARE(FromQColor(QColor(255, 255, 0)), clYellow);
        QCOMPARE(FromQColor(QColor(0, 0, 128)), clNavy);
        QCOMPARE(clBlue, TColor(16711680));
        // System colours follow the palette.
        QCOMPARE(ToQColor(clWindowText), QGuiApplication::palette().color(QPalette::Text));
        QCOMPARE(ToQColor(clWindow), QGuiApplication::palette().color(QPalette::Base));
        QCOMPARE(ToQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));
        QVERIFY(!IsSystemColor(ResolveColor(clWindowText)));
        QCOMPARE(ResolveColor(clMaroon), clMaroon);
        // The complement of the title colour in its low 24 bits: blue -> yellow.
        QCOMPARE(~clBlue & 0x00FFFFFFu, clYellow);
    }

    void fontSubstitution_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("installed");
        QTest::newRow("System") << "System" << "DejaVu Sans";
        QTest::newRow("Arial Cyr") << "Arial Cyr" << "Liberation Sans";
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "Liberation Sans";
        QTest::newRow("Times New Roman Cyr") << "Times New Roman Cyr" << "Liberation Serif";
        QTest::newRow("Courier New") << "courier new" << "Liberation Mono";
        QTest::newRow("installed stays") << "DejaVu Serif" << "DejaVu Serif";
    }
    void fontSubstitution()
    {
        QFETCH(QString, face);
        QFETCH(QString, installed);
        QCOMPARE(SubstituteFontFamily(face), installed);
        TFont font(face, 11, fsBold | fsItalic, clRed);
        const QFont q = ToQFont(font);
        QCOMPARE(QFontInfo(q).family(), installed);
        QCOMPARE(q.pointSize(), 11);
        QVERIFY(q.bold() && q.italic() && !q.underline() && !q.strikeOut());
        // Back from the font dialog unchanged: the name stays as it was.
        AssignQFont(font, q);
        QCOMPARE(font.Name, face);
        QCOMPARE(font.Color, clRed);
        QFont other("DejaVu Sans Mono", 13);
        other.setUnderline(true);
        AssignQFont(font, other);
        QCOMPARE(font, TFont("DejaVu Sans Mono", 13, fsUnderline, clRed));
    }

};

QTEST_MAIN(TstFontConvert)
#include "tst_fontconvert.moc"
