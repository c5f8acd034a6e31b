/*
 * Tells the user why an equation could not be balanced. The constructor builds six stacked labels,
 * SetLanguage fills the fixed texts, and FormActivate fills the two element lists and picks the
 * labels to show. The caller hands over the solve with SetSolve before opening the window, because
 * showEvent runs FormActivate, which reads the stored outcome. A solve set while the window is
 * already open has no effect until FormActivate runs again.
 */
#include "calculator/formsolution.h"

#include "calculator/autocoeff.h"
#include "calculator/labeldialog.h"
#include "controls/widgetcolors.h"
#include "engine/helpcontext.h"
#include "engine/settings.h"
#include "platform/dialogframe.h"
#include "platform/messagebox.h"

#include <QLabel>
#include <QPushButton>

namespace vx {

// Stays null until a window is assigned; the language switch tests it before use.
TFormSolution *FormSolution = nullptr;

TFormSolution::TFormSolution(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSolution"));
    SetDialogFrame(this);
    setProperty("helpContext", HelpNoSolution);
    Label1 = MakeDialogLabel(this, "Label1", clRed);
    Label2 = MakeDialogLabel(this, "Label2", clWindowText);
    Label3 = MakeDialogLabel(this, "Label3", clRed);
    Label4 = MakeDialogLabel(this, "Label4", clWindowText);
    Label5 = MakeDialogLabel(this, "Label5", clRed);
    Label6 = MakeDialogLabel(this, "Label6", clRed);
    Label5->hide();
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label5, Label6}) {
        l->setWordWrap(true);
        // With the side margins of 4 and 4 given below, 369 makes 377, the minimum width of the
        // window.
        l->setMinimumWidth(369);
    }
    // Creates both buttons and sets BitBtn1 and BitBtn2 through the reference parameters, so the
    // connect to BitBtn2 has to come after it.
    LayOutLabelDialog(this, {Label1, Label2, Label3, Label4, Label5, Label6}, QMargins(4, 8, 4, 8), BitBtn1, BitBtn2);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormSolution::BitBtn2Click);
    setMinimumSize(377, 148);
    SetLanguage();
}

// Sets the fixed texts alone; Label2 and Label4 hold element symbols and are left to FormActivate.
// The labels must exist already, which is why the constructor calls this last.
void TFormSolution::SetLanguage()
{
    setWindowTitle(TextFor("Причины отсутствия решения", "Reasons of invalid solution", Language));
    Label5->setText(TextFor("Некоторые пропорции между элементами в данном наборе реагентов соблюсти невозможно. "
                            "Видимо, в ходе реакции некоторые элементы меняют степень окисления, а соотвествующая "
                            "степень свободы (наличие окислителя или восстановителя) не предусмотрена.",
                            "Some proportions between elements are not available in this set of compounds. If some "
                            "elements must change valence in the reaction, the set must include oxidizer (or "
                            "reoxidizer)",
                            Language));
    Label1->setText(TextFor("Следующие элементы есть в исходных, но отсутствуют в продуктах:",
                            "Following elements are in reagents and absent in reactants:", Language));
    Label3->setText(TextFor("Следующие элементы есть в продуктах, но отсутствуют в исходных:",
                            "Following elements are in reactants and absent in reagents:", Language));
    Label6->setText(TextFor("Некоторые пропорции между элементами в заданных условиях соблюсти невозможно. Может "
                            "быть, стоит разблокировать некоторые коэффициенты?",
                            "Some proportions between elements are not available with fixed coefficients. Free one "
                            "or more coefficients and see result!",
                            Language));
}

void TFormSolution::FormActivate()
{
    // The font is taken again at each showing, so a change of MainFont made in between is picked
    // up; the labels keep their red or window-text colours.
    setFont(ToQFont(MainFont));
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label5, Label6})
        AssignFontKeepColor(l, MainFont);
    const NoSolutionReasons r = ExplainNoSolution(m_solve);
    Label2->setText(r.ReactantsOnly);
    Label4->setText(r.ProductsOnly);
    // A heading and its list share one flag, so they appear and vanish together.
    Label1->setVisible(r.ShowReactantsOnly);
    Label2->setVisible(r.ShowReactantsOnly);
    Label3->setVisible(r.ShowProductsOnly);
    Label4->setVisible(r.ShowProductsOnly);
    Label5->setVisible(r.ShowValenceAdvice);
    Label6->setVisible(r.ShowFreeAdvice);
    // Hidden labels take no room in the layout, so the size is fitted after the visibility is
    // settled.
    adjustSize();
}

void TFormSolution::BitBtn2Click()
{
    InvokeHelp(HelpContextFor(HelpNoSolution, Language));
}

void TFormSolution::showEvent(QShowEvent *event)
{
    FormActivate();
    QDialog::showEvent(event);
}

} // namespace vx
