#include "calculator/application.h"

#include "controls/opentable.h"
#include "controls/standarderror.h"

#include <cstdlib>
#include <exception>

namespace vx {

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramHalt &halt) {
        // A table that cannot be opened ends the program after its own box.
        std::exit(halt.status());
    } catch (const std::exception &error) {
        ShowStandardError(error, activeModalWidget() ? activeModalWidget() : activeWindow());
    }
    return false;
}

} // namespace vx
