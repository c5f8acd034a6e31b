/*
 * Shows two lists of elements, the failing ones under a red heading and the balanced ones under a
 * plain one. The window computes nothing: SetLists fills it beforehand and SetLanguage sets the
 * headings. Each showing takes the main font anew before the window appears.
 */
#include "calculator/formbalance.h"

#include "calculator/labeldialog.h"
#include "controls/widgetcolors.h"
#include "engine/helpcontext.h"
#include "engine/settings.h"
#include "platform/dialogframe.h"
#include "platform/messagebox.h"

#include <QLabel>
#include <QPushButton>

namespace vx {

TFormBalance *FormBalance = nullptr;

TFormBalance::TFormBalance(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormBalance"));
    SetDialogFrame(this);
    setProperty("helpContext", HelpBalance);
    Label1 = MakeDialogLabel(this, "Label1", clRed);
    Label2 = MakeDialogLabel(this, "Label2", clRed);
    Label3 = MakeDialogLabel(this, "Label3", clWindowText);
    Label4 = MakeDialogLabel(this, "Label4", clWindowText);
    for (QLabel *l : {Label1, Label2, Label3, Label4})
        l->setMinimumSize(465, 20);
    LayOutLabelDialog(this, {Label1, Label2, Label3, Label4}, QMargins(1, 8, 1, 8), BitBtn1, BitBtn2);
    // Has to follow LayOutLabelDialog: BitBtn2 is null until that call.
    connect(BitBtn2, &QPushButton::clicked, this, &TFormBalance::BitBtn2Click);
    setMinimumSize(467, 142);
    SetLanguage();
}

void TFormBalance::SetLanguage()
{
    // Label2 and Label4 are left out, since they hold the element lists and not texts of a
    // language.
    setWindowTitle(TextFor("Баланс по элементам", "Balance of elements", Language));
    Label1->setText(TextFor("Баланс отсутствует по элементам:", "Balance absents for following elements:", Language));
    Label3->setText(TextFor("Баланс полный по элементам:", "Balance is full for following elements:", Language));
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
    // The labels keep their own colours, so the failing part stays red whatever colour MainFont
    // carries. The size is adjusted afterwards, since it depends on the fonts.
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
