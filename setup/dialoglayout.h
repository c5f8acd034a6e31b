#pragma once
// Layout shared by the small dialogs of the setup program.

#include <QHBoxLayout>

#include <initializer_list>

class QDialog;
class QLabel;

namespace setupvx {

// A row holding the widgets side by side, centred.
QHBoxLayout *CentredRow(std::initializer_list<QWidget *> widgets);
// A centred label at the top, the field row under it, and the buttons
// centred at the bottom.
void LayOutDialog(QDialog *dialog, QLabel *label, QLayout *field, std::initializer_list<QWidget *> buttons);

} // namespace setupvx
