#include "setup/formlic.h"

#include "setup/dialoglayout.h"
#include "setup/messages.h"
#include "setup/setupglobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace setupvx {

namespace {
const QString LicenseName = QStringLiteral("license.txt");
}

TFormLic::TFormLic(QWidget *parent)
    : QDialog(parent), Label1(new QLabel(this)), Label3(new QLabel(this)), Memo1(new QPlainTextEdit(this)),
      BitBtn1(new QPushButton(QStringLiteral("I agree"), this)),
      BitBtn2(new QPushButton(QStringLiteral("Cancel"), this)), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("FormLic"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    Timer1->setObjectName(QStringLiteral("Timer1"));

    setWindowTitle(AppTitle);
    Label1->setText(QStringLiteral("Welcome to ") + AppTitle + QStringLiteral("!"));
    Label3->setText(QStringLiteral("See License Agreement below"));
    Label1->setAlignment(Qt::AlignCenter);
    Label3->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    // A 10 point font becomes 13 points; the F variants keep fractions, as 9 points gives 11.7.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    Label1->setFont(bold);

    auto *panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameShape(QFrame::Panel);
    panel1->setFrameShadow(QFrame::Raised);
    panel1->setFixedHeight(73);
    auto *top = new QVBoxLayout(panel1);
    top->addWidget(Label1);
    top->addWidget(Label3, 1);

    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *panel2 = new QFrame(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFrameShape(QFrame::Panel);
    panel2->setFrameShadow(QFrame::Raised);
    panel2->setMinimumHeight(33);
    QHBoxLayout *bottom = CentredRow({BitBtn1, BitBtn2});
    bottom->setContentsMargins(4, 2, 4, 2);
    panel2->setLayout(bottom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel1);
    layout->addWidget(Memo1, 1);
    layout->addWidget(panel2);
    resize(618, 422);

    // "I agree" means something only once the agreement is there to read.
    BitBtn1->setEnabled(false);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFormLic::Timer1Timer);
    // Reading waits for the loop of exec(): a reject() from the constructor would come before the
    // dialog runs and not stop it from opening.
    Timer1->start();
}

QString TFormLic::LicensePath()
{
    const QString inSource = SourceDir + LicenseName;
    // With SourceDir empty, inSource would be a bare name looked up in the current folder, which
    // is the fallback anyway. The fallback is not tested for existence here; opening it in
    // Timer1Timer does that.
    if (!SourceDir.isEmpty() && QFileInfo::exists(inSource))
        return inSource;
    return QDir::current().filePath(LicenseName);
}

void TFormLic::Timer1Timer()
{
    Timer1->stop();
    QFile file(LicensePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowMessage(QStringLiteral("File license.txt not found."));
        reject();
        return;
    }
    QString text = QString::fromUtf8(file.readAll());
    // Text mode has turned CR LF into LF, so one character covers both line endings. Just the last
    // line break goes, which would show as an empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    Memo1->setPlainText(text);
    BitBtn1->setEnabled(true);
    // Comes after setEnabled, as a disabled button cannot take the focus.
    BitBtn1->setFocus();
}

} // namespace setupvx
