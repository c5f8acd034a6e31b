// The two-colour column titles: main labels in the title font, shadows in
// the complement of the colour actually drawn.
#include "calculator/subheaders.h"
#include "controls/widgetcolors.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QtTest>

using namespace vx;

class TstSubHeaders : public QObject {
    Q_OBJECT

private slots:
    void shadowColor_data();
    void shadowColor();
    void systemColorResolvedFirst();
    void fontsOfTheLabels();
    void missingLabelsSkipped();
};

void TstSubHeaders::shadowColor_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<TColor>("shadow");
    QTest::newRow("blue gives yellow") << clBlue << clYellow;
    QTest::newRow("black gives white") << clBlack << clWhite;
    QTest::newRow("white gives black") << clWhite << clBlack;
    QTest::newRow("red gives aqua") << clRed << clAqua;
    QTest::newRow("grey") << clGray << TColor(0x7F7F7F);
    QTest::newRow("odd bytes") << TColor(0x123456) << TColor(0xEDCBA9);
    // A value with a stray high byte is taken as its plain colour.
    QTest::newRow("high byte dropped") << TColor(0x02FF0000) << clYellow;
}

void TstSubHeaders::shadowColor()
{
    QFETCH(TColor, color);
    QFETCH(TColor, shadow);
    QCOMPARE(ShadowColor(color), shadow);
}

void TstSubHeaders::systemColorResolvedFirst()
{
    const QPalette saved = QApplication::palette();
    QPalette pal = saved;
    pal.setColor(QPalette::Text, QColor(0, 0, 255)); // window text drawn blue
    QApplication::setPalette(pal);

    // The shadow of window text is the complement of its blue, not of the
    // system colour's own number.
    QCOMPARE(ShadowColor(clWindowText), clYellow);
    QVERIFY(ShadowColor(clWindowText) != (~clWindowText & 0xFFFFFFu));

    pal.setColor(QPalette::Text, QColor(0, 0, 0));
    QApplication::setPalette(pal);
    QCOMPARE(ShadowColor(clWindowText), clWhite);

    // On the labels: the main one keeps the system colour, the shadow gets
    // the complement of what it stands for.
    QWidget window;
    auto *main = new QLabel(&window);
    main->setObjectName(QStringLiteral("Label2"));
    auto *shadow = new QLabel(&window);
    shadow->setObjectName(QStringLiteral("Label1"));
    ApplySubHeaderFonts(&window, TFont(QStringLiteral("DejaVu Sans"), 14, fsBold, clWindowText));
    QCOMPARE(TextColor(main), clWindowText);
    QCOMPARE(TextColor(shadow), clWhite);
    QApplication::setPalette(saved);
}

void TstSubHeaders::fontsOfTheLabels()
{
    QWidget window;
    QList<QLabel *> labels;
    for (int i = 1; i <= 12; ++i) {
        auto *label = new QLabel(QStringLiteral("title"), &window);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        labels << label;
    }
    const TFont graph(QStringLiteral("DejaVu Sans"), 14, fsBold | fsItalic, clBlue);
    ApplySubHeaderFonts(&window, graph);

    for (int i = 1; i <= 12; ++i) {
        QLabel *label = labels[i - 1];
        QCOMPARE(label->font().pointSize(), 14);
        QVERIFY(label->font().bold());
        QVERIFY(label->font().italic());
        const QColor expected = (i % 2) ? QColor(255, 255, 0) : QColor(0, 0, 255);
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
        QCOMPARE(TextColor(label), (i % 2) ? clYellow : clBlue);
    }

    // A black font afterwards gives white shadows.
    ApplySubHeaderFonts(&window, TFont(QStringLiteral("DejaVu Sans"), 10, 0, clBlack));
    QCOMPARE(labels[0]->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QCOMPARE(labels[1]->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    QVERIFY(!labels[0]->font().bold());

    QCOMPARE(SubHeaderFont(3, graph).Color, clYellow);
    QCOMPARE(SubHeaderFont(4, graph), graph);
}

void TstSubHeaders::missingLabelsSkipped()
{
    QWidget window;
    auto *only = new QLabel(&window);
    only->setObjectName(QStringLiteral("Label7"));
    auto *other = new QLabel(&window);
    other->setObjectName(QStringLiteral("LabelSingle"));
    const QColor before = other->palette().color(QPalette::WindowText);
    ApplySubHeaderFonts(&window, TFont(QStringLiteral("DejaVu Sans"), 12, 0, clRed));
    QCOMPARE(only->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    QCOMPARE(other->palette().color(QPalette::WindowText), before);
    ApplySubHeaderFonts(nullptr, TFont());
}

QTEST_MAIN(TstSubHeaders)
#include "tst_subheaders.moc"
