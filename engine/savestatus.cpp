/*
 * Keeps one process-wide flag that stays set until it is reset.
 */
#include "engine/savestatus.h"

namespace vx {

namespace {
bool saveFailed = false;
}

void NoteSaveFailed()
{
    saveFailed = true;
}

bool SaveFailedThisRun()
{
    return saveFailed;
}

void ResetSaveStatus()
{
    saveFailed = false;
}

} // namespace vx
