#pragma once
// The shape the balance and the no-solution windows share: a column of
// centred labels over the "&OK" and "&Help" buttons.

#include "platform/colors.h"

#include <QList>
#include <QMargins>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace vx {

// A centred label with its own text colour.
QLabel *MakeDialogLabel(QWidget *parent, const char *name, TColor color);

// Makes `BitBtn1` ("&OK", default, accepts the dialog) and `BitBtn2`
// ("&Help"), and lays the labels out above them.
void LayOutLabelDialog(QDialog *dialog, const QList<QLabel *> &labels, const QMargins &margins, QPushButton *&ok,
                       QPushButton *&help);

} // namespace vx
