/*
 * Shows the splash and drives the whole run from a 100 ms timer. The constructor reads the
 * settings and starts the timer; the first tick builds the windows and stays inside RunMainWindow
 * until the main window closes, and a later tick quits the application. FirstTick and
 * MainWindowClosed carry the state between ticks. setInstanceGuard has to be called before the
 * first tick, which passes the guard on.
 */
#include "calculator/tmpform.h"

#include "calculator/slotedge.h"
#include "calculator/startup.h"
#include "controls/standarderror.h"
#include "engine/fonts.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/screencenter.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace vx {

// Set by the constructor but not reset by the class, so the code that deletes the window sets it
// to null.
TTmpForm *TmpForm = nullptr;

namespace {
constexpr int SplashWidth = 434;
constexpr int SplashHeight = 150;

QLabel *TitleLabel(QWidget *parent, const char *name, const QColor &color, int x, int y)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(SubstituteFontFamily(QStringLiteral("Arial Cyr")));
    f.setPixelSize(40);
    f.setBold(true);
    f.setItalic(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setGeometry(x, y, SplashWidth, 60);
    l->setCursor(Qt::WaitCursor);
    return l;
}
} // namespace

QImage TTmpForm::BrickWall()
{
    QImage img(460, SplashHeight, QImage::Format_RGB32);
    img.fill(QColor(128, 128, 128)); // mortar
    QPainter p(&img);
    const int brickW = 46, brickH = 15;
    for (int row = 0; row * brickH < img.height(); ++row) {
        // Odd rows start half a brick, 23 pixels, left of the image, which clips their first
        // brick.
        const int offset = (row % 2) ? brickW / 2 : 0;
        for (int x = -offset; x < img.width(); x += brickW) {
            const QRect r(x + 1, row * brickH + 1, brickW - 2, brickH - 2);
            // Integer division numbers the bricks: in row 1, x = -23 and x = 23 both give 0, while
            // x = 115 gives 2, and (1 + 2) % 3 == 0 makes that brick dark.
            p.fillRect(r, ((row + x / brickW) % 3 == 0) ? QColor(128, 0, 0) : QColor(255, 0, 0));
        }
    }
    return img;
}

TTmpForm::TTmpForm(QWidget *parent) : QWidget(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TmpForm"));
    TmpForm = this;
    setWindowTitle(QStringLiteral("Vobrenix Control Center"));
    setCursor(Qt::WaitCursor);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::red);
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap::fromImage(BrickWall()));
    Image1->setCursor(Qt::WaitCursor);

    // Later siblings stack above earlier ones, so Label1 lies on top with the other two showing
    // one pixel past it on opposite sides.
    Label3 = TitleLabel(this, "Label3", QColor(0, 0, 128), 3, 3);
    Label2 = TitleLabel(this, "Label2", Qt::white, 1, 1);
    Label1 = TitleLabel(this, "Label1", QColor(192, 192, 192), 2, 2);

    Label8 = new QLabel(QStringLiteral("There is a lot of empty space. But there could be your advertizing"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    QFont small(SubstituteFontFamily(QStringLiteral("System")));
    small.setPixelSize(13);
    Label8->setFont(small);
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setAttribute(Qt::WA_TranslucentBackground);
    QPalette yp = Label8->palette();
    yp.setColor(QPalette::WindowText, Qt::yellow);
    Label8->setPalette(yp);

    // Needs Image1 and all four labels to exist, as it measures and places them.
    SetCaptions(QStringLiteral("Preparing to work..."));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TTmpForm::Timer1Timer);
    // Runs before the timer starts, so the settings are read before the first tick builds any
    // window.
    FormCreate();
    Timer1->start();
}

void TTmpForm::SetCaptions(const QString &text)
{
    // The window keeps its size unless a text would not fit in it.
    int w = SplashWidth;
    for (QLabel *l : {Label1, Label2, Label3}) {
        l->setText(text);
        w = qMax(w, l->sizeHint().width() + 8);
    }
    w = qMax(w, Label8->sizeHint().width() + 8);
    setFixedSize(w, SplashHeight);
    // The pixmap stays 460 pixels wide at the left; a wider window shows its red background beyond
    // it.
    Image1->setGeometry(0, 0, w, SplashHeight);
    Label3->setGeometry(3, 3, w, 60);
    Label2->setGeometry(1, 1, w, 60);
    Label1->setGeometry(2, 2, w, 60);
    Label8->setGeometry(0, 64, w - 1, 41);
    // The splash stands in the middle of the whole screen.
    CenterOnScreen(this, ScreenArea::Whole);
}

void TTmpForm::FormCreate()
{
    FirstTick = true;
    MainWindowClosed = false;
    try {
        LoadSettings();
    } catch (const std::exception &e) {
        ShowStandardError(e);
    }
}

void TTmpForm::Timer1Timer()
{
    // Ticks that arrive while the main window is open fall through here and do nothing.
    if (!FirstTick) {
        if (MainWindowClosed) {
            Timer1->stop();
            close();
            QCoreApplication::quit();
        }
        return;
    }
    // Cleared before the long calls below: RunMainWindow runs a nested event loop in which this
    // timer fires again, and a second pass would build the windows twice.
    FirstTick = false;
    TFormJustOne *main = nullptr;
    AtSlotEdge(this, [&] { main = CreateLongLivedWindows(m_guard); });
    if (!main) {
        // The program cannot go on without its windows; the error has been
        // shown, and the run ends as a failed one.
        MainWindowClosed = true;
        Timer1->stop();
        close();
        // Becomes the status that app.exec() returns in RunVobrenix.
        QCoreApplication::exit(1);
        return;
    }
    hide();
    // Changed while hidden, so the new caption appears when the splash returns.
    SetCaptions(QStringLiteral("Working..."));
    RunMainWindow(main);
    MainWindowClosed = true;
    show();
    // Leaves FormJustOne null, so the repeated call from DestroyLongLivedWindows deletes nothing.
    DestroyMainWindow();
}

} // namespace vx
