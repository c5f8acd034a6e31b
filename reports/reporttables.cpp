/*
 * Names the table and sets its access mode before opening it, so callers receive a table already
 * open.
 */
#include "reports/reporttables.h"

#include "controls/opentable.h"
#include "platform/table.h"

namespace vx {

Table *OpenReportTable(QObject *owner, const QString &fileName, bool readOnly)
{
    auto *table = new Table(owner);
    table->setTableName(fileName);
    table->setReadOnly(readOnly);
    OpenTableOrHalt(*table);
    return table;
}

} // namespace vx
