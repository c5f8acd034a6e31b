#pragma once
// The weighing sheet as a word-processor table: the WordBasic commands that
// open a new document, type the sheet with tabs between the cells, turn it
// into a bordered table with lowered indices, cut the document into the
// clipboard and close it without saving.

#include "reports/exportsheet.h"

#include <QString>
#include <QStringList>

namespace vx {

// A text between double quotes such that nothing in it ends the quoted
// string: every double quote in it is joined on as Chr$(34).
QString WordQuoted(const QString &text);
// [Insert "text"]
QString WordInsert(const QString &text);

// Ends the paragraph and sets the font for what is typed next.
void InsertWordFont(QStringList &commands, const QString &face, int size);
// A compound name as Insert commands of its runs with subscript switches
// between them, by the lowering rule of chemical text; "*" as a middle dot.
void InsertWordFormula(QStringList &commands, const QString &text);

// The whole command list for a sheet, in sending order.
QStringList WordTableCommands(const ExportSheet &sheet);

// The texts of the boxes that close the export.
QString WordDoneMessage(int language);
QString WordFailedMessage(int language);

} // namespace vx
