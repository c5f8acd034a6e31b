#pragma once
// Layouts of the program's three table files and their creation.

#include "platform/table.h"

namespace vx {

inline const QString OurDBName = QStringLiteral("OUR.DB");
inline const QString MendelevDBName = QStringLiteral("MENDELEV.DB");
inline const QString ConfigDBName = QStringLiteral("CONFIG.DB");

QList<FieldDef> OurFields();       // ID, Name(80), N1..N8, K1..K8
QList<FieldDef> MendelevFields();  // Number, Element(2), Mass, Row, Col, Left, Name, Name2
QList<FieldDef> ConfigFields();    // Num, Koeff(10), Compound(80), Mass(20), LastLine, AutoKoeff

// Create empty table files in `folder` (overwriting nothing: an existing file
// is an error).
void CreateOurDB(const QString &folder);
void CreateMendelevDB(const QString &folder);
// With records 1 to 16 present, as the program expects.
void CreateConfigDB(const QString &folder);

} // namespace vx
