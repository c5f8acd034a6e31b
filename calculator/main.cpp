// vobrenix: chemical calculations on reaction equations.

#include "calculator/application.h"
#include "calculator/startup.h"
#include "controls/instanceguard.h"

int main(int argc, char *argv[])
{
    vx::TApplication app(argc, argv);
    // A second start only brings the running program to the front: it opens
    // no table and saves nothing.
    vx::InstanceGuard guard;
    if (!guard.IsFirst())
        return 0;
    return vx::RunVobrenix(app, &guard);
}
