#include "engine/fonts.h"

namespace vx {

namespace {

struct FamilyMap {
    const char *from;
    const char *to;
};

// Faces of the old Windows desktop and the installed fonts that stand in for
// them (Liberation has the metrics of the Windows core fonts).
// clang-format off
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
// clang-format on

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

} // namespace vx
