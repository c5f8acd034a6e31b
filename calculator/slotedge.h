#pragma once
// The edge of one entry from the event loop (a slot, an event handler, a
// timer) that can reach a table: an error of the table layer ends the entry
// there and is shown in the standard error box over `window`; it never runs
// on through Qt's event delivery, which cannot carry it.  The window stays
// as the entry left it: what the entry writes into tables is one transaction
// each, and the scopes that mark the window busy give it back on the way out.

#include "controls/standarderror.h"

#include <utility>

class QWidget;

namespace vx {

template <class Handler> void AtSlotEdge(QWidget *window, Handler &&handler)
{
    GuardTables(window, std::forward<Handler>(handler));
}

// `handler`, which takes no arguments, as a slot for QObject::connect,
// guarded as above.
template <class Handler> auto EdgeSlot(QWidget *window, Handler handler)
{
    return [window, handler = std::move(handler)] { AtSlotEdge(window, handler); };
}

} // namespace vx
