#include "controls/fontconvert.h"

namespace vx {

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
