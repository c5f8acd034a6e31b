#pragma once
// What became of the saves the program makes for itself (the equation at the
// end of the run, the report options, the wizard's last inputs). A save that
// failed is shown to the user where it failed; this only remembers that one
// did, so that the run ends with a non-zero status.

namespace vx {

// Records that a save of the program's own state failed in this run.
void NoteSaveFailed();

// Whether any save failed since the start (or the last reset).
bool SaveFailedThisRun();

// Forgets earlier failures (for tests that run the program more than once).
void ResetSaveStatus();

} // namespace vx
