#pragma once
// The tables the report windows hold: each made as a child of its window and
// opened in the database folder (a database error ends the program).

#include <QString>

class QObject;

namespace vx {

class Table;

Table *OpenReportTable(QObject *owner, const QString &fileName, bool readOnly);

} // namespace vx
