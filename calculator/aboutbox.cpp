/*
 * Builds and runs a small modal dialog with three centred labels and two buttons, worded in
 * Russian or English. ShowAboutBox makes the window, whose constructor creates the controls and
 * then fills in texts and help contexts through FormCreate. Showing or activating the window runs
 * FormActivate, which applies MainFont again. A change of text or font can change the height a
 * label needs, so SetLanguage and FormActivate both end in placeControls, which computes the whole
 * layout afresh from the design constants.
 */
#include "calculator/aboutbox.h"

#include "calculator/captions.h"
#include "controls/widgetcolors.h"
#include "engine/helpcontext.h"
#include "engine/settings.h"
#include "platform/dialogframe.h"
#include "platform/messagebox.h"
#include "platform/screencenter.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace vx {

TAboutBox *AboutBox = nullptr;

namespace {

constexpr int ClientWidth = 360;
constexpr int ClientHeight = 194;
constexpr int LabelWidth = 361;

// The top is the design position before any shift, and the height is a minimum that placeControls
// may exceed.
struct Place {
    int top;
    int height;
};
constexpr Place Label1Place{8, 41};
constexpr Place Label4Place{48, 25};
constexpr Place Label2Place{72, 49};
constexpr int ButtonTop = 160;
constexpr int OKLeft = 81;
constexpr int HelpLeft = 201;
constexpr int ButtonWidth = 77;
constexpr int ButtonHeight = 27;

// The window's design font: "System" with a character height of 13 pixels.
QFont DesignFont()
{
    QFont font = ToQFont(TFont(QStringLiteral("System"), 10, 0, clWindowText));
    // A pixel size replaces the point size given above, so the height doesn't depend on the
    // screen's resolution.
    font.setPixelSize(13);
    return font;
}

QLabel *MakeLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Wrapping lets a long line continue below, and heightForWidth then reports the extra height
    // to placeControls.
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(false); // transparent
    return label;
}

void SetHelpContext(QObject *object, int context)
{
    // Kept as a dynamic property, which helpContext() reads back; a property that was never set
    // would read as 0.
    object->setProperty("helpContext", context);
}

} // namespace

QString TAboutBox::CaptionText(int language)
{
    return TextFor("О программе", "About", language);
}

QString TAboutBox::Label1Text(int language)
{
    return TextFor("Перед Вами Vobrenix\n(программа для химических расчетов)\r\n",
                   "This program has been designed to calculate masses of reagents and products\r\n", language);
}

QString TAboutBox::Label2Text(int language)
{
    return TextFor("Разработка и сопровождение: группа Vobrenix\n"
                   "вопросы и пожелания - через меню \"Справка\"",
                   "Developed and maintained by the Vobrenix team\n"
                   "questions and suggestions: see the Help menu",
                   language);
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    // A dialog border: no resizing, no minimise or maximise box.
    SetDialogFrame(this);
    setFont(DesignFont());

    m_label1 = MakeLabel("Label1", this);
    m_label4 = MakeLabel("Label4", this);
    m_label2 = MakeLabel("Label2", this);
    // The version keeps the design font whatever the window's font becomes.
    m_label4->setFont(DesignFont());

    m_okBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    m_okBtn->setObjectName(QStringLiteral("OKBtn"));
    m_okBtn->setDefault(true);
    m_okBtn->setAutoDefault(true);
    connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept); // mrOk

    m_helpBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Help"), this);
    m_helpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // Otherwise Help would become the default button on taking the focus, and Enter would open the
    // help instead of closing the box.
    m_helpBtn->setAutoDefault(false);
    connect(m_helpBtn, &QPushButton::clicked, this, &TAboutBox::HelpBtnClick);

    // Must follow the creation of all labels and buttons, because SetLanguage and placeControls
    // use their pointers unchecked.
    FormCreate();
    placeControls();
}

void TAboutBox::FormCreate()
{
    SetHelpContext(this, HelpAbout);
    SetHelpContext(m_okBtn, HelpAbout);
    SetHelpContext(m_helpBtn, HelpAbout);
    SetLanguage();
}

void TAboutBox::SetLanguage()
{
    setWindowTitle(CaptionText(Language));
    m_label1->setText(Label1Text(Language));
    m_label4->setText(QString::fromUtf8(ProgramVersionText));
    SetTextColor(m_label4, clBlue);
    m_label2->setText(Label2Text(Language));
    placeControls();
}

void TAboutBox::FormActivate()
{
    // The labels and buttons follow the window's font and its colour; the
    // version label has a font and colour of its own.
    AssignFont(this, MainFont);
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, ToQColor(MainFont.Color));
    setPalette(pal);
    // Setting the window's palette passes colours on to its children, so the label's own colour is
    // set again afterwards.
    SetTextColor(m_label4, TextColor(m_label4));
    placeControls();
}

int TAboutBox::helpContext() const
{
    return property("helpContext").toInt();
}

void TAboutBox::HelpBtnClick()
{
    InvokeHelp(HelpContextFor(helpContext(), Language));
}

// The controls stand where designed; a label whose text needs more height
// in the fonts at hand grows and pushes down what lies below it, and the
// window grows with it, so that nothing is cut.
void TAboutBox::placeControls()
{
    // Sums the extra height of the labels placed so far. If the first label needs 60 pixels
    // instead of 41, shift becomes 19, the version label moves from 48 to 67 and the buttons from
    // 160 to 179. Starting at 0 with fixed design tops keeps repeated calls from adding up.
    int shift = 0;
    const auto place = [&shift](QLabel *label, Place p) {
        const int needed = label->heightForWidth(LabelWidth);
        const int height = qMax(p.height, needed);
        label->setGeometry(0, p.top + shift, LabelWidth, height);
        shift += height - p.height;
    };
    // The order must run from top to bottom, since each label is placed by the growth of those
    // before it.
    place(m_label1, Label1Place);
    place(m_label4, Label4Place);
    place(m_label2, Label2Place);

    const int buttonHeight = qMax(ButtonHeight, m_okBtn->sizeHint().height());
    const int okWidth = qMax(ButtonWidth, m_okBtn->sizeHint().width());
    const int helpWidth = qMax(ButtonWidth, m_helpBtn->sizeHint().width());
    m_okBtn->setGeometry(OKLeft, ButtonTop + shift, okWidth, buttonHeight);
    m_helpBtn->setGeometry(HelpLeft, ButtonTop + shift, helpWidth, buttonHeight);
    // Button growth isn't part of shift and is added here: with a shift of 19 and buttons 32 high,
    // the height is 194 + 19 + 5 = 218.
    setFixedSize(ClientWidth, ClientHeight + shift + (buttonHeight - ButtonHeight));
}

void TAboutBox::showEvent(QShowEvent *event)
{
    // Comes before the centring because the fonts can change the window's size.
    FormActivate();
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void TAboutBox::changeEvent(QEvent *event)
{
    // Qt sends this event on losing activation too, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        HelpBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

int ShowAboutBox(QWidget *parent)
{
    AboutBox = new TAboutBox(parent);
    const int result = AboutBox->exec();
    delete AboutBox;
    // Cleared after the delete so that the global pointer doesn't keep the address of a freed
    // window.
    AboutBox = nullptr;
    return result;
}

} // namespace vx
