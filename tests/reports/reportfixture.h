#pragma once
// A database folder with a few compounds of round masses and helpers to
// write the saved equation, print the weighing sheet to a PDF file and read
// its text back.

#include "common/fixture.h"
#include "engine/schema.h"
#include "platform/table.h"

#include <QProcess>
#include <QRegularExpression>

#include <QString>
#include <QStringList>

namespace vx::test {

struct Line {
    int num;
    const char *koeff;
    const char *compound;
    const char *mass;
};

class ReportFixture : public Fixture {
public:
    // H2 (2), O2 (32), H2O (18), CuSO4*5H2O (250), NaCl (58).
    ReportFixture();
    // Writes the lines into CONFIG.DB; every other line 1..16 becomes the
    // unused line the main window saves (two blanks, no coefficient, no mass).
    void setLines(std::initializer_list<Line> lines);
    // Writes all sixteen lines with the same coefficient 1, compound and mass 1.
    void setSixteenLines(const char *compound);
    // Writes record 104 (added when missing).
    void setRecord104(const QString &compound, const QString &mass);
    // Record 104's Compound and Mass; empty strings when it is missing.
    bool readRecord104(QString &compound, QString &mass) const;
};

inline ReportFixture::ReportFixture()
{
    addCompound(QStringLiteral("H2"), {{1, 2}});
    addCompound(QStringLiteral("O2"), {{8, 2}});
    addCompound(QStringLiteral("H2O"), {{1, 2}, {8, 1}});
    addCompound(QStringLiteral("CuSO4*5H2O"), {{29, 1}, {16, 1}, {8, 9}, {1, 10}});
    addCompound(QStringLiteral("NaCl"), {{11, 1}, {17, 1}});
}

inline void ReportFixture::setLines(std::initializer_list<Line> lines)
{
    auto t = open(ConfigDBName);
    for (int num = 1; num <= 16; ++num) {
        QString koeff, compound = QStringLiteral("  "), mass;
        for (const Line &l : lines)
            if (l.num == num) {
                koeff = QString::fromUtf8(l.koeff);
                compound = QString::fromUtf8(l.compound);
                mass = QString::fromUtf8(l.mass);
            }
        if (!t->FindKey({num}))
            t->InsertRecord(num);
        t->Edit();
        t->FieldByName(ConfigDB::Koeff).setAsString(koeff);
        t->FieldByName(ConfigDB::Compound).setAsString(compound);
        t->FieldByName(ConfigDB::Mass).setAsString(mass);
        t->Post();
    }
}

inline void ReportFixture::setSixteenLines(const char *compound)
{
    const char *c = compound;
    setLines({{1, "1", c, "1"}, {2, "1", c, "1"}, {3, "1", c, "1"}, {4, "1", c, "1"}, {5, "1", c, "1"},
              {6, "1", c, "1"}, {7, "1", c, "1"}, {8, "1", c, "1"}, {9, "1", c, "1"}, {10, "1", c, "1"},
              {11, "1", c, "1"}, {12, "1", c, "1"}, {13, "1", c, "1"}, {14, "1", c, "1"}, {15, "1", c, "1"},
              {16, "1", c, "1"}});
}

inline void ReportFixture::setRecord104(const QString &compound, const QString &mass)
{
    auto t = open(ConfigDBName);
    if (!t->FindKey({104}))
        t->InsertRecord(104);
    t->Edit();
    t->FieldByName(ConfigDB::Compound).setAsString(compound);
    t->FieldByName(ConfigDB::Mass).setAsString(mass);
    t->Post();
}

inline bool ReportFixture::readRecord104(QString &compound, QString &mass) const
{
    auto t = open(ConfigDBName, true);
    if (!t->FindKey({104})) {
        compound.clear();
        mass.clear();
        return false;
    }
    compound = t->FieldByName(ConfigDB::Compound).AsString();
    mass = t->FieldByName(ConfigDB::Mass).AsString();
    return true;
}

// The text of a PDF file as pdftotext gives it (layout kept); empty when the
// tool is missing or fails.
inline QString PdfText(const QString &pdfFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages of a PDF file by pdfinfo; 0 when unknown.
inline int PdfPages(const QString &pdfFile)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdfFile});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return 0;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Whether every needle appears in the text, in this order; the first missing
// one in `missing`.
inline bool InOrder(const QString &text, const QStringList &needles, QString *missing)
{
    qsizetype from = 0;
    for (const QString &n : needles) {
        const qsizetype at = text.indexOf(n, from);
        if (at < 0) {
            if (missing)
                *missing = n;
            return false;
        }
        from = at + n.size();
    }
    return true;
}

} // namespace vx::test
