/*
 * Runs one reusable modal dialog that edits the shared DishWeight. AskDishWeight creates the
 * dialog on first use, fills the edit with WeightText and runs it; OKBtnClick parses the text,
 * stores the number and closes the dialog, while Cancel leaves DishWeight alone. AskDishWeight
 * then compares the text with what it first showed, so it must read that text before exec. Layout
 * is redone on show and on activation, since it depends on the current MainFont.
 */
#include "reports/massplusdlg.h"

#include "controls/widgetcolors.h"
#include "engine/helpcontext.h"
#include "engine/helpers.h"
#include "engine/settings.h"
#include "platform/dialogframe.h"
#include "platform/messagebox.h"
#include "platform/screencenter.h"
#include "reports/reportcaptions.h"
#include "reports/reportoptions.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>

namespace vx {

TMassPlusDlg *MassPlusDlg = nullptr;

namespace {

constexpr int ClientWidth = 260;
constexpr int EditTop = 16;
constexpr int ButtonTop = 56;
constexpr int ButtonWidth = 77;
constexpr int ButtonHeight = 27;
constexpr int Margin = 8;

} // namespace

TMassPlusDlg::TMassPlusDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MassPlusDlg"));
    SetDialogFrame(this);
    setProperty("helpContext", HelpPreview);

    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // With auto-default off here and on Help, OK stays the default button even when one of them
    // has the focus, so Enter still confirms.
    CancelBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("&Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &TMassPlusDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TMassPlusDlg::HelpBtnClick);
    SetLanguage();
}

void TMassPlusDlg::SetLanguage()
{
    const QString caption = DishWeightCaption(Language);
    if (!caption.isNull())
        setWindowTitle(caption);
}

// The five-decimal text is kept only if parsing it gives back the identical double. 12.5 passes as
// 12.50000; 0.1234567 would come back as 0.12346, so its shortest exact digits are used instead.
QString TMassPlusDlg::WeightText(double weight)
{
    const QString five = Fixed5(weight);
    double back = 0;
    if (TextToFloat(five, back) && back == weight)
        return five;
    QString exact = QString::number(weight, 'g', QLocale::FloatingPointShortest);
    // Zeros appended after an exponent would change the number, so this form is returned unpadded.
    if (exact.contains(QLatin1Char('e')) || exact.contains(QLatin1Char('E')))
        return exact;
    // At least the five decimals the dialog usually shows.
    qsizetype point = exact.indexOf(QLatin1Char('.'));
    // A whole number has no point to count decimals from: "12" becomes "12." with point at 2, and
    // the loop then makes it "12.00000".
    if (point < 0) {
        exact += QLatin1Char('.');
        point = exact.size() - 1;
    }
    while (exact.size() - point - 1 < 5)
        exact += QLatin1Char('0');
    return exact;
}

void TMassPlusDlg::OKBtnClick()
{
    double value = 0;
    if (TextToFloat(Edit1->text(), value)) {
        DishWeight = value;
        accept();
        return;
    }
    // On refusal DishWeight is untouched and the typed text remains in the edit for correction.
    Beep(BeepSound::Question);
    const QString message = DishWeightRefusal(Edit1->text(), Language);
    if (!message.isNull())
        MessageDlg(message, mtError, mbOK, HelpPreview, this);
    Edit1->setFocus();
}

void TMassPlusDlg::FormActivate()
{
    // The font comes first because the size hints and metrics below are measured from it.
    AssignFont(this, MainFont);
    const QFontMetrics fm(font());
    const int buttonHeight = qMax(ButtonHeight, OKBtn->sizeHint().height());
    int buttonWidth = ButtonWidth;
    for (QPushButton *b : {OKBtn, CancelBtn, HelpBtn})
        buttonWidth = qMax(buttonWidth, b->sizeHint().width());
    // With 77-wide buttons this gives 3 * 77 + 4 * 8 = 263, and the gap below is (263 - 231) / 4 =
    // 8.
    const int width = qMax(ClientWidth, 3 * buttonWidth + 4 * Margin);
    const int editHeight = qMax(Edit1->sizeHint().height(), fm.height() + 8);
    Edit1->setGeometry(Margin, EditTop, width - 2 * Margin, editHeight);
    const int top = qMax(ButtonTop, EditTop + editHeight + 16);
    const int gap = (width - 3 * buttonWidth) / 4;
    OKBtn->setGeometry(gap, top, buttonWidth, buttonHeight);
    CancelBtn->setGeometry(2 * gap + buttonWidth, top, buttonWidth, buttonHeight);
    HelpBtn->setGeometry(3 * gap + 2 * buttonWidth, top, buttonWidth, buttonHeight);
    setFixedSize(width, top + buttonHeight + 12);
}

void TMassPlusDlg::HelpBtnClick()
{
    InvokeHelp(HelpContextFor(HelpPreview, Language));
}

void TMassPlusDlg::showEvent(QShowEvent *event)
{
    // Fixes the window's size, which centring needs.
    FormActivate();
    CenterOnScreen(this);
    Edit1->setFocus();
    QDialog::showEvent(event);
}

void TMassPlusDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

void TMassPlusDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AskDishWeight()
{
    if (!MassPlusDlg)
        MassPlusDlg = new TMassPlusDlg;
    MassPlusDlg->Edit1->setText(TMassPlusDlg::WeightText(DishWeight));
    const double before = DishWeight;
    const QString shown = MassPlusDlg->Edit1->text();
    // An accepted OK has already overwritten DishWeight with the parsed text, hence the copy taken
    // beforehand.
    const bool ok = MassPlusDlg->exec() == QDialog::Accepted;
    // The text as shown stands for the value as it was, every digit of it.
    if (ok && MassPlusDlg->Edit1->text() == shown)
        DishWeight = before;
    return ok;
}

} // namespace vx
