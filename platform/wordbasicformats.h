#pragma once
// What the WordBasic interpreter's cut puts on the clipboard: the cut text as
// RTF, as HTML and as plain text (table cells separated by TAB).

#include "platform/wordbasicdocument.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace vx::wordbasic {

// The installed family that shows a face name (the face itself when null).
using FontFamilyResolver = std::function<QString(const QString &face)>;

// The text width of a page: a Letter page at one-inch margins, the narrower
// of the pages word processors here start a document on.
inline constexpr int TextWidthTwips = 9360;
// The room between a cell's text and its edges, on each side.
inline constexpr int CellGapTwips = 108;

// `work`, when given, adds the steps the writing took.
QByteArray ToRtf(const Fragment &fragment, const FontFamilyResolver &fonts = {}, qint64 *work = nullptr);
QString ToHtml(const Fragment &fragment, const FontFamilyResolver &fonts = {}, qint64 *work = nullptr);
QString ToPlainText(const Fragment &fragment);

// How wide a run is set, in twips, measured with the metrics of its font
// (indices at two thirds of the size); never negative, never past
// MaxTwips however long the text.
inline constexpr qint64 MaxTwips = 1'000'000'000;
qint64 RunTwips(const Run &run, const FontFamilyResolver &fonts = {});

// Column widths of a table in twips, the gaps included.  A table that fits
// itself takes for each column the width of its widest text on one line; when
// that is wider than the page, the widest columns give way first: a number
// never breaks, a heading (the first row) over numbers takes at most two
// lines, broken where the two are most even, a heading over text stays on one,
// and texts wrap, between their words while the page allows.  A table that
// does not fit itself shares the page evenly.
std::vector<int> ColumnTwips(const Table &table, const FontFamilyResolver &fonts = {});

} // namespace vx::wordbasic
