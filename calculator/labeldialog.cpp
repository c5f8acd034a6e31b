/*
 * Builds simple message dialogs in code. The caller makes its labels first, then LayOutLabelDialog
 * creates the buttons and puts everything into one vertical layout. OK is connected here, while
 * the Help button goes back to the caller, who connects it.
 */
#include "calculator/labeldialog.h"

#include "controls/widgetcolors.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx {

QLabel *MakeDialogLabel(QWidget *parent, const char *name, TColor color)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    SetTextColor(l, color);
    return l;
}

void LayOutLabelDialog(QDialog *dialog, const QList<QLabel *> &labels, const QMargins &margins, QPushButton *&ok,
                       QPushButton *&help)
{
    ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    help = new QPushButton(QStringLiteral("&Help"), dialog);
    help->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton *b : {ok, help})
        b->setMinimumSize(89, 27);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);

    auto *v = new QVBoxLayout(dialog);
    v->setContentsMargins(margins);
    v->setSpacing(4);
    for (QLabel *l : labels)
        v->addWidget(l);
    // Takes up spare height, so the buttons stay at the bottom when the dialog grows.
    v->addStretch(1);
    auto *h = new QHBoxLayout;
    // Equal stretches on both sides keep the pair of buttons centred.
    h->addStretch(1);
    h->addWidget(ok);
    h->addSpacing(40);
    h->addWidget(help);
    h->addStretch(1);
    v->addLayout(h);
}

} // namespace vx
