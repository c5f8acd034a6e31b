#include "engine/fonts.h"

namespace vx {

namespace {

struct FamilyMap {
    const char *from;
    const char *to;
};

// Faces of the old Windows desktop and the installed fonts that stand in for
// them (Liberation has the metrics of the Windows core fonts).
constexpr FamilyMap Substitutes[] = {
    {"System", "DejaVu Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"MS Serif", "Liberation Serif"},
    {"Small Fonts", "DejaVu Sans"},
    {"Arial", "Liberation Sans"},
    {"Helv", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Tms Rmn", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Fixedsys", "DejaVu Sans Mono"},
    {"Terminal", "DejaVu Sans Mono"},
};

} // namespace

QString SubstituteFontFamily(const QString &name)
{
    QString face = name.trimmed();
    // "Arial Cyr", "Times New Roman Cyr": the Cyrillic variants of the faces.
    if (face.endsWith(QLatin1String(" Cyr"), Qt::CaseInsensitive))
        face.chop(4);
    for (const FamilyMap &m : Substitutes)
        if (face.compare(QLatin1String(m.from), Qt::CaseInsensitive) == 0)
            return QLatin1String(m.to);
    return name;
}

QFont ToQFont(const TFont &font)
{
    QFont f;
    const QString family = SubstituteFontFamily(font.Name);
    // When the face is not installed, fall back on a font that surely is.
    f.setFamilies({family, QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    if (font.Pitch == FontPitch::Fixed) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::Monospace);
    }
    f.setPointSize(font.Size > 0 ? font.Size : 10);
    f.setBold(font.has(fsBold));
    f.setItalic(font.has(fsItalic));
    f.setUnderline(font.has(fsUnderline));
    f.setStrikeOut(font.has(fsStrikeOut));
    return f;
}

void AssignQFont(TFont &font, const QFont &qfont)
{
    // A face shown through its stand-in keeps its own name.
    const QString family = qfont.families().isEmpty() ? qfont.family() : qfont.families().first();
    if (family.compare(SubstituteFontFamily(font.Name), Qt::CaseInsensitive) != 0)
        font.Name = family;
    if (qfont.pointSize() > 0)
        font.Size = qfont.pointSize();
    font.set(fsBold, qfont.bold());
    font.set(fsItalic, qfont.italic());
    font.set(fsUnderline, qfont.underline());
    font.set(fsStrikeOut, qfont.strikeOut());
}

} // namespace vx
