#pragma once
// The font description the program keeps in its settings and hands to its
// windows: face name, size in points, style bits, colour, pitch and character
// set.  Face names are kept as written (for instance "Arial Cyr"); only the
// conversion to a QFont (controls/fontconvert.h) maps them onto fonts
// installed here.

#include "platform/colors.h"

#include <QString>

namespace vx {

enum FontStyle : unsigned {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using FontStyles = unsigned;

enum class FontPitch { Default, Variable, Fixed };

constexpr int DEFAULT_CHARSET = 1;

class TFont {
public:
    QString Name = QStringLiteral("System");
    int Size = 10; // points
    TColor Color = clWindowText;
    FontStyles Style = 0;
    FontPitch Pitch = FontPitch::Default;
    int Charset = DEFAULT_CHARSET;

    TFont() = default;
    TFont(const QString &name, int size, FontStyles style, TColor color)
        : Name(name), Size(size), Color(color), Style(style)
    {
    }

    // Takes every attribute of `other`, colour included.
    void Assign(const TFont &other) { *this = other; }

    bool has(FontStyle s) const { return (Style & s) != 0; }
    void set(FontStyle s, bool on) { Style = on ? (Style | s) : (Style & ~FontStyles(s)); }

    bool operator==(const TFont &) const = default;
};

// The installed family used for a face name: our own mapping of the old
// Windows faces onto fonts shipped with Linux, else the name itself.
QString SubstituteFontFamily(const QString &name);

} // namespace vx
