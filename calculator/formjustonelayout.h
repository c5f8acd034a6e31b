#pragma once
// The design geometry of the main window, in pixels: rows of lines from the
// top row at 32, 32 apart, edits 73 and combo boxes 156 wide, 25 high; the
// client area at least 632 wide, the panels laid out for at least 602; the
// verdicts at 320.  Larger fonts make the rows taller and wider than this.

namespace vx {

constexpr int RowTop = 32;
constexpr int RowPitch = 32;
constexpr int EditWidth = 73;
constexpr int LineHeight = 25;
constexpr int DesignClientWidth = 632;
constexpr int LeastPanelsWidth = 602;
constexpr int VerdictTop = 320;
// The combo box of the design window, with edits 73 wide in a panel 314 wide.
constexpr int DesignComboWidth = 156;

} // namespace vx
