#pragma once
// The application object of vobrenix.  An error that no handler caught does
// not end the program: it is shown in the standard error box and the user
// goes on working, as with every window's own errors.

#include <QApplication>

namespace vx {

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace vx
