#pragma once
// Layouts of the program's three table files and their creation.

#include "platform/table.h"

namespace vx {

inline const QString OurDBName = QStringLiteral("OUR.DB");
inline const QString MendelevDBName = QStringLiteral("MENDELEV.DB");
inline const QString ConfigDBName = QStringLiteral("CONFIG.DB");

// The field names of each table, as the files store them.

// OUR.DB: one record per compound, its name and up to eight elements with
// their counts.
namespace OurDB {
inline const QString ID = QStringLiteral("ID");
inline const QString Name = QStringLiteral("Name");
// The element number of a composition slot, N1..N8 for slot 1..8.
QString N(int slot);
// The count of that element, K1..K8 for slot 1..8.
QString K(int slot);
} // namespace OurDB

// MENDELEV.DB: one record per element.
namespace MendelevDB {
inline const QString Number = QStringLiteral("Number");
inline const QString Element = QStringLiteral("Element"); // the symbol
inline const QString Mass = QStringLiteral("Mass");       // a number here
inline const QString Row = QStringLiteral("Row");         // place in the periodic-table picker
inline const QString Col = QStringLiteral("Col");
inline const QString Left = QStringLiteral("Left");
inline const QString Name = QStringLiteral("Name");   // Russian name
inline const QString Name2 = QStringLiteral("Name2"); // English name
// The element name field of a language number from LanguageEnglish up:
// Name2 for English, Name<n> for any further number n.
QString NameOfLanguage(int language);
} // namespace MendelevDB

// CONFIG.DB: records 1 to 16 are the main window's equation lines; the
// report and the solution wizard keep their settings in records of their own
// and use the same fields for their own values.
namespace ConfigDB {
inline const QString Num = QStringLiteral("Num");
inline const QString Koeff = QStringLiteral("Koeff");
inline const QString Compound = QStringLiteral("Compound");
inline const QString Mass = QStringLiteral("Mass"); // text here
inline const QString LastLine = QStringLiteral("LastLine");
inline const QString AutoKoeff = QStringLiteral("AutoKoeff");
} // namespace ConfigDB

QList<FieldDef> OurFields();      // ID, Name(80), N1..N8, K1..K8
QList<FieldDef> MendelevFields(); // Number, Element(2), Mass, Row, Col, Left, Name, Name2
QList<FieldDef> ConfigFields();   // Num, Koeff(10), Compound(80), Mass(20), LastLine, AutoKoeff

// Create empty table files in `folder` (overwriting nothing: an existing file
// is an error).
void CreateOurDB(const QString &folder);
void CreateMendelevDB(const QString &folder);
// With records 1 to 16 present, as the program expects.
void CreateConfigDB(const QString &folder);

} // namespace vx
