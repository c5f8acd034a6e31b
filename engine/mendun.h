#pragma once
// Element symbols and atomic numbers.  Until the periodic-table picker exists
// the lookups read MENDELEV.DB through one shared read-only table; once the
// picker has registered its buttons they read the button captions instead.

#include <QString>

namespace vx {

class Table;

// What the lookups need of the picker: its element buttons in order.
class ElementButtonSource {
public:
    virtual ~ElementButtonSource() = default;
    virtual int ElementCount() const = 0;
    // Caption of element button i, 1 <= i <= ElementCount().
    virtual QString ElementButtonCaption(int i) const = 0;
};

extern QString MendDBPath; // folder of MENDELEV.DB, empty for the current one
extern int MendLanguage;   // language asked of the picker: 0/1 Russian, 2 English

// The picker registers itself once it is fully built; null until then.
void SetMendPicker(ElementButtonSource *picker);
ElementButtonSource *MendPicker();

// Start-up code of the element unit.
void InitMendUn();
// Frees the shared table (at program end, and between tests).
void ReleaseElementTable();

QString RemoveSpaces(const QString &text);
void OpenElementTable(bool rewind);
// "" for 0, "--" for a number outside the table.
QString ElementSymbol(int number);
// 0 for an empty text, -1 for a symbol no element has.
int ElementNumber(const QString &symbol);

// The solver and the balance hold elements 1 to 110.
constexpr int MaxElement = 110;
inline bool IsBalanceElement(int n)
{
    return n >= 1 && n <= MaxElement;
}

} // namespace vx
