/*
 * Asks for the number by which the counts of a record are to be divided. Before showing the dialog
 * the caller sets MinDivisor, MaxDivisor and DivideLargestCount, which OKBtnClick uses to judge
 * the text: an invalid value is refused, a doubtful one needs a confirmation. An accepted number
 * goes into Divisor and the dialog ends with mrOk; a refusal keeps it open with the text selected.
 */
#include "database/mnozdlg.h"

#include "controls/fontconvert.h"
#include "database/compositionmath.h"
#include "engine/fonts.h"
#include "engine/helpcontext.h"
#include "engine/settings.h"
#include "platform/dialogframe.h"
#include "platform/messagebox.h"
#include "platform/screencenter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vx {

TMnozDlg *MnozDlg = nullptr;
// A cancel leaves the number accepted earlier, so the caller has to test the dialog's result
// first.
double Divisor = 0;
double MinDivisor = 0;
double MaxDivisor = 0;
double DivideLargestCount = 0;

TMnozDlg::TMnozDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MnozDlg"));
    SetDialogFrame(this);
    // An empty caption: a blank, since the platform shows the application's
    // name in place of an empty title.
    setWindowTitle(QStringLiteral(" "));
    setProperty("helpContext", HelpDatabase);
    // The size is fixed and does not follow the font: three buttons of 89 at 12, 114 and 216 end
    // at 305.
    setFixedSize(317, 121);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(6, 6, 305, 25);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(58, 38, 201, 26);
    Edit1->setProperty("helpContext", HelpDatabase);
    const auto button = [this](const char *name, const QString &text, int left) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(left, 80, 89, 30);
        b->setProperty("helpContext", HelpDatabase);
        return b;
    };
    OKBtn = button("OKBtn", QStringLiteral("OK"), 12);
    CancelBtn = button("CancelBtn", QStringLiteral("Cancel"), 114);
    HelpBtn = button("HelpBtn", QStringLiteral("&Help"), 216);
    // Enter in the edit box presses OK. The other two have autoDefault off so that focus does not
    // make them the default button.
    OKBtn->setDefault(true);
    CancelBtn->setAutoDefault(false);
    HelpBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &TMnozDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TMnozDlg::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TMnozDlg::HelpBtnClick);
    setTabOrder(Edit1, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, HelpBtn);
    Edit1->setFocus();
    SetLanguage();
}

// Reads Language when called, so it must be called again after the language changes.
void TMnozDlg::SetLanguage()
{
    Label1->setText(TextFor("Разделить все коэффициенты на", "Divide all coefficients by", Language));
}

void TMnozDlg::FormActivate()
{
    setFont(ToQFont(MainFont));
}

// The font is taken at each showing, so a new MainFont reaches a dialog that was built earlier.
void TMnozDlg::showEvent(QShowEvent *event)
{
    FormActivate();
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

// Selecting the text lets the next keystroke replace it; the focus may have been on the OK button.
void TMnozDlg::Refuse()
{
    Edit1->selectAll();
    Edit1->setFocus();
}

void TMnozDlg::OKBtnClick()
{
    const auto ask = [this](const char *ru, const char *english) {
        Beep(BeepSound::Question);
        return MessageDlg(TextFor(ru, english, Language), mtConfirmation, mbOKCancel, HelpDatabase, this);
    };
    double d = 0;
    // The verdict comes first, since d is used below only when the text was not Invalid. With a
    // largest count of 1e300, a divisor of 1e-10 would give 1e310, beyond the range of a double,
    // so it becomes Invalid before a question is asked.
    DivisorVerdict v = CheckDivisor(Edit1->text(), MinDivisor, MaxDivisor, d);
    // A divisor that turns a count into infinity is no better than an
    // unreadable one.
    if (v != DivisorVerdict::Invalid && DivideLargestCount > 0 && !DivisionStaysFinite(DivideLargestCount, d))
        v = DivisorVerdict::Invalid;
    if (v == DivisorVerdict::Invalid) {
        Beep(BeepSound::Question);
        MessageDlg(TextFor("Неверное значение делителя", "Invalid value of divider", Language), mtError, mbOK,
                   HelpDatabase, this);
        Refuse();
        return;
    }
    // Both questions work alike: OK goes on to the division, another answer returns to the edit
    // box.
    if (v == DivisorVerdict::TooSmall) {
        if (ask("Значение делителя настолько мало, что некоторые коэффициенты могут не поместиться в своих окошках. "
                "Все равно разделить?",
                "Divider significance is too little. Some coefficients will occure too big. Divide anyway?")
            != mrOk) {
            Refuse();
            return;
        }
    } else if (v == DivisorVerdict::TooBig) {
        if (ask("Значение делителя настолько велико, что некоторые коэффициенты будут выглядеть нулями. Все равно "
                "разделить?",
                "Divider significance is too big. Some coefficients will occure like null. Divide anyway?")
            != mrOk) {
            Refuse();
            return;
        }
    }
    Divisor = d;
    done(mrOk);
}

void TMnozDlg::HelpBtnClick()
{
    InvokeHelp(HelpContextFor(HelpDatabase, Language));
}

// Escape and the close button also arrive here, so they give mrCancel too.
void TMnozDlg::reject()
{
    done(mrCancel);
}

} // namespace vx
