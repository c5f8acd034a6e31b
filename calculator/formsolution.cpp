#include "calculator/formsolution.h"

#include "calculator/autocoeff.h"
#include "calculator/controlcolors.h"
#include "engine/helpcontext.h"
#include "engine/settings.h"
#include "platform/messagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx {

TFormSolution *FormSolution = nullptr;

namespace {
QLabel *MakeLabel(QWidget *parent, const char *name, TColor color)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setMinimumWidth(369);
    SetTextColor(l, color);
    return l;
}
} // namespace

TFormSolution::TFormSolution(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSolution"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("helpContext", HelpNoSolution);
    Label1 = MakeLabel(this, "Label1", clRed);
    Label2 = MakeLabel(this, "Label2", clWindowText);
    Label3 = MakeLabel(this, "Label3", clRed);
    Label4 = MakeLabel(this, "Label4", clWindowText);
    Label5 = MakeLabel(this, "Label5", clRed);
    Label6 = MakeLabel(this, "Label6", clRed);
    Label5->hide();
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Help"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setMinimumSize(89, 27);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormSolution::BitBtn2Click);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 8, 4, 8);
    v->setSpacing(4);
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label5, Label6})
        v->addWidget(l);
    v->addStretch(1);
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(BitBtn1);
    h->addSpacing(40);
    h->addWidget(BitBtn2);
    h->addStretch(1);
    v->addLayout(h);
    setMinimumSize(377, 148);
    SetLanguage();
}

void TFormSolution::SetLanguage()
{
    if (Language == 1) {
        setWindowTitle(QStringLiteral("Причины отсутствия решения"));
        Label5->setText(QStringLiteral(
            "Некоторые пропорции между элементами в данном наборе реагентов соблюсти невозможно. Видимо, в ходе "
            "реакции некоторые элементы меняют степень окисления, а соотвествующая степень свободы (наличие "
            "окислителя или восстановителя) не предусмотрена."));
        Label1->setText(QStringLiteral("Следующие элементы есть в исходных, но отсутствуют в продуктах:"));
        Label3->setText(QStringLiteral("Следующие элементы есть в продуктах, но отсутствуют в исходных:"));
        Label6->setText(QStringLiteral("Некоторые пропорции между элементами в заданных условиях соблюсти "
                                       "невозможно. Может быть, стоит разблокировать некоторые коэффициенты?"));
    } else if (Language == 2) {
        setWindowTitle(QStringLiteral("Reasons of invalid solution"));
        Label5->setText(QStringLiteral("Some proportions between elements are not available in this set of "
                                       "compounds. If some elements must change valence in the reaction, the set "
                                       "must include oxidizer (or reoxidizer)"));
        Label1->setText(QStringLiteral("Following elements are in reagents and absent in reactants:"));
        Label3->setText(QStringLiteral("Following elements are in reactants and absent in reagents:"));
        Label6->setText(QStringLiteral("Some proportions between elements are not available with fixed "
                                       "coefficients. Free one or more coefficients and see result!"));
    }
}

void TFormSolution::FormActivate()
{
    setFont(ToQFont(MainFont));
    for (QLabel *l : {Label1, Label2, Label3, Label4, Label5, Label6})
        AssignFontKeepColor(l, MainFont);
    const NoSolutionReasons r = ExplainNoSolution(NumFixed);
    Label2->setText(r.ReactantsOnly);
    Label4->setText(r.ProductsOnly);
    Label1->setVisible(r.ShowReactantsOnly);
    Label2->setVisible(r.ShowReactantsOnly);
    Label3->setVisible(r.ShowProductsOnly);
    Label4->setVisible(r.ShowProductsOnly);
    Label5->setVisible(r.ShowValenceAdvice);
    Label6->setVisible(r.ShowFreeAdvice);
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
