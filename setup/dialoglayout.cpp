/*
 * Arranges the small dialogs alike, with CentredRow placing the buttons for LayOutDialog.
 */
#include "setup/dialoglayout.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace setupvx {

QHBoxLayout *CentredRow(std::initializer_list<QWidget *> widgets)
{
    // Made without a parent; the layout it is added to takes ownership.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *w : widgets)
        row->addWidget(w);
    row->addStretch(1);
    return row;
}

void LayOutDialog(QDialog *dialog, QLabel *label, QLayout *field, std::initializer_list<QWidget *> buttons)
{
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(label);
    layout->addLayout(field);
    // Takes the spare height, which keeps the buttons at the bottom.
    layout->addStretch(1);
    layout->addLayout(CentredRow(buttons));
}

} // namespace setupvx
