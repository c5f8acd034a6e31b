#pragma once
// What the WordBasic interpreter's cut puts on the clipboard: the cut text as
// RTF, as HTML and as plain text (table cells separated by TAB).

#include "platform/wordbasicdocument.h"

#include <QByteArray>
#include <QString>

namespace vx::wordbasic {

QByteArray ToRtf(const Fragment &fragment);
QString ToHtml(const Fragment &fragment);
QString ToPlainText(const Fragment &fragment);

// Column widths of a table in twips: fitted to the widest text of each column
// when the table fits itself, else the usable width of a page shared evenly.
std::vector<int> ColumnTwips(const Table &table);

} // namespace vx::wordbasic
