#include "calculator/formbalance.h"

#include "calculator/controlcolors.h"
#include "engine/helpcontext.h"
#include "engine/settings.h"
#include "platform/messagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx {

TFormBalance *FormBalance = nullptr;

namespace {
QLabel *MakeLabel(QWidget *parent, const char *name, TColor color)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumSize(465, 20);
    SetTextColor(l, color);
    return l;
}
} // namespace

TFormBalance::TFormBalance(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormBalance"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("helpContext", HelpBalance);
    Label1 = MakeLabel(this, "Label1", clRed);
    Label2 = MakeLabel(this, "Label2", clRed);
    Label3 = MakeLabel(this, "Label3", clWindowText);
    Label4 = MakeLabel(this, "Label4", clWindowText);
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Help"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setMinimumSize(89, 27);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormBalance::BitBtn2Click);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(1, 8, 1, 8);
    v->setSpacing(4);
    for (QLabel *l : {Label1, Label2, Label3, Label4})
        v->addWidget(l);
    v->addStretch(1);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(BitBtn1);
    h->addSpacing(40);
    h->addWidget(BitBtn2);
    h->addStretch(1);
    v->addLayout(h);
    setMinimumSize(467, 142);
    SetLanguage();
}

void TFormBalance::SetLanguage()
{
    if (Language == 1) {
        setWindowTitle(QStringLiteral("Баланс по элементам"));
        Label1->setText(QStringLiteral("Баланс отсутствует по элементам:"));
        Label3->setText(QStringLiteral("Баланс полный по элементам:"));
    } else if (Language == 2) {
        setWindowTitle(QStringLiteral("Balance of elements"));
        Label1->setText(QStringLiteral("Balance absents for following elements:"));
        Label3->setText(QStringLiteral("Balance is full for following elements:"));
    }
}

void TFormBalance::SetLists(const QString &failing, const QString &holding)
{
    Label2->setText(failing);
    Label4->setText(holding);
}

void TFormBalance::BitBtn2Click()
{
    InvokeHelp(HelpContextFor(HelpBalance, Language));
}

void TFormBalance::FormActivate()
{
    setFont(ToQFont(MainFont));
    for (QLabel *l : {Label1, Label2, Label3, Label4})
        AssignFontKeepColor(l, MainFont);
    adjustSize();
}

void TFormBalance::showEvent(QShowEvent *event)
{
    FormActivate();
    QDialog::showEvent(event);
}

} // namespace vx
