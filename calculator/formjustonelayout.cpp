// The main window's layout: the rows of lines and their titles placed for
// the fonts in use, the two panels laid out for any width, the first size on
// the screen and the saved placement, whose outer bounds hold once the
// window manager has told the frame.

#include "calculator/formjustone.h"

#include "calculator/clicklabel.h"
#include "calculator/configstore.h"
#include "calculator/formjustonelayout.h"
#include "controls/compoundcombo.h"
#include "engine/schema.h"
#include "platform/windowframe.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace vx {

namespace {

// Characters of a line's coefficient and mass texts that CONFIG.DB keeps:
// the longest texts the edits have to show whole.
int ConfigFieldSize(const QString &name)
{
    for (const FieldDef &f : ConfigFields())
        if (f.name == name)
            return f.size;
    return 0;
}

// Width an edit needs to show `text` whole in its font and style.
int EditWidthFor(const QLineEdit *edit, const QString &text)
{
    const QMargins m = edit->textMargins();
    // The line edit's own margin of 2 pixels a side, and the cursor.
    const int contents = edit->fontMetrics().horizontalAdvance(text) + 2 * 2 + m.left() + m.right() + 1;
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit);
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(contents, edit->height()), edit).width();
}

} // namespace

bool PlacementVisible(const QRect &bounds)
{
    if (bounds.width() < 200 || bounds.height() < 100)
        return false;
    const QRect top(bounds.left(), bounds.top(), bounds.width(), 24);
    for (QScreen *s : QGuiApplication::screens()) {
        const QRect visible = s->availableGeometry().intersected(top);
        if (visible.width() >= 64 && visible.height() >= 12)
            return true;
    }
    return false;
}

void TFormJustOne::SizeToScreen()
{
    LabelSingle->adjustSize();
    const int outerHeight = NeededClientHeight() + menuBar()->sizeHint().height();
    int w = 640;
    if (QScreen *s = QGuiApplication::primaryScreen())
        w = qMax(s->availableGeometry().width(), 640);
    if (w > 3 * outerHeight)
        w = 3 * outerHeight;
    w = qMax(w, qMax(DesignClientWidth, TitlesWidth()));
    resize(w, outerHeight);
}

void TFormJustOne::ApplyPlacement()
{
    WindowPlacement p;
    if (!ReadPlacement(*TConf, p))
        return;
    if (p.Maximized) {
        m_pendingBounds = QRect();
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    if (!PlacementVisible(p.Bounds))
        return;
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    SetOuterBounds(p.Bounds);
}

void TFormJustOne::SetOuterBounds(QRect bounds)
{
    // The bounds are outer ones, frame included, and the frame is known only
    // once the window manager has reported it, some time after the window
    // is shown.  Until then the bounds are applied again whenever the frame
    // reported changes, so the saved outer size never becomes the inner one.
    m_pendingBounds = bounds;
    ApplyPendingBounds();
}

void TFormJustOne::ApplyPendingBounds()
{
    const QRect bounds = m_pendingBounds;
    const QMargins frame = WindowFrameMargins(this);
    m_pendingFrame = frame;
    if (!frame.isNull())
        m_pendingBounds = QRect(); // the frame is known: this is the last time
    move(bounds.topLeft());
    resize(qMax(bounds.width() - frame.left() - frame.right(), 1),
           qMax(bounds.height() - frame.top() - frame.bottom(), 1));
}

void TFormJustOne::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_pendingBounds.isValid())
        QTimer::singleShot(0, this, [this] {
            if (m_pendingBounds.isValid() && !isMaximized())
                ApplyPendingBounds();
        });
}

void TFormJustOne::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The window manager reports its frame with a move of the window.
    if (m_pendingBounds.isValid() && !isMaximized() && WindowFrameMargins(this) != m_pendingFrame)
        ApplyPendingBounds();
}

void TFormJustOne::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_pendingBounds.isValid() && !isMaximized() && WindowFrameMargins(this) != m_pendingFrame)
        ApplyPendingBounds();
    FormResize();
}

int TFormJustOne::TitlesWidth() const
{
    auto w = [this](int i) { return m_titles[size_t(i)]->sizeHint().width(); };
    const int edits = m_editWidth + m_massWidth + 12;
    int H = edits + qMax(DesignComboWidth, 1 + qMax(w(2), w(6)));
    const int comboLeft = 3 + m_editWidth + 3;
    H = qMax(H, comboLeft + w(2) + 4 + w(4) + 2);
    H = qMax(H, comboLeft + w(6) + 4 + w(8) + 1);
    return 2 * H + 4;
}

void TFormJustOne::FormResize()
{
    if (!m_client)
        return;
    int U = m_client->width();
    if (U < LeastPanelsWidth)
        U = LeastPanelsWidth;
    // Linux fonts may draw the column titles wider than the design allows:
    // the panels then never get narrower than the titles need.
    U = qMax(U, TitlesWidth());
    const int H = (U - 4) / 2;
    Bevel1->resize(H, Bevel1->height());
    Bevel2->setGeometry(Bevel1->x() + H + 4, Bevel2->y(), H, Bevel2->height());
    const int C = H - CoeffEdits[1]->width() - MassEdits[1]->width() - 12;
    for (int i = 1; i <= LineCount; ++i) {
        QLineEdit *k = CoeffEdits[size_t(i)];
        TMendKeyComboBox *cb = CompoundBoxes[size_t(i)];
        QLineEdit *e = MassEdits[size_t(i)];
        cb->setItemHeight(k->height() - 6);
        cb->resize(C, cb->height());
        if (i > ReactantLineCount)
            k->move(Bevel2->x() + 3, k->y());
        cb->move(k->x() + k->width() + 3, cb->y());
        e->move(cb->x() + cb->width() + 3, e->y());
    }
    auto L = [this](int i) { return m_titles[size_t(i)]; };
    L(12)->move(CoeffEdits[9]->x() - 1, L(12)->y());
    L(11)->move(L(12)->x() + 1, L(11)->y());
    L(6)->setGeometry(CompoundBoxes[9]->x(), L(6)->y(), C - 1, L(6)->height());
    L(5)->setGeometry(L(6)->x() + 1, L(5)->y(), L(6)->width(), L(5)->height());
    L(2)->setGeometry(CompoundBoxes[1]->x(), L(2)->y(), C - 1, L(2)->height());
    L(1)->setGeometry(L(2)->x() + 1, L(1)->y(), L(2)->width(), L(1)->height());
    L(4)->move(Bevel1->x() + Bevel1->width() - L(4)->width() - 2, L(4)->y());
    L(3)->move(L(4)->x() + 1, L(3)->y());
    L(7)->move(Bevel2->x() + Bevel2->width() - L(7)->width() - 1, L(7)->y());
    L(8)->move(L(7)->x() - 1, L(8)->y());

    const int R = CoeffEdits[2]->y() - CoeffEdits[1]->y() - 2;
    if (CoeffEdits[1]->height() > R)
        for (int i = 1; i <= LineCount; ++i) {
            CoeffEdits[size_t(i)]->resize(CoeffEdits[size_t(i)]->width(), R);
            MassEdits[size_t(i)]->resize(MassEdits[size_t(i)]->width(), R);
            CompoundBoxes[size_t(i)]->setItemHeight(R - 6);
        }
    const int bevelHeight = CoeffEdits[16]->y() + CoeffEdits[16]->height() + 3 - Bevel1->y();
    Bevel1->resize(Bevel1->width(), bevelHeight);
    Bevel2->resize(Bevel2->width(), bevelHeight);

    const int S = Bevel1->x() + Bevel1->width() + Bevel2->x();
    LabelAuto->adjustSize();
    const int autoWidth = qMax(LabelAuto->width() + 24, AutoKoeff->sizeHint().width());
    AutoKoeff->setGeometry((S - autoWidth) / 2 + 4, Bevel1->y() + Bevel1->height() + 6, autoWidth,
                           qMax(17, AutoKoeff->sizeHint().height()));
    LabelAuto->move(AutoKoeff->x() + 20, AutoKoeff->y());
    LabelAuto->stackUnder(AutoKoeff);
    const int bevel3Width = AutoKoeff->width() + 14;
    Bevel3->setGeometry((S - bevel3Width) / 2, AutoKoeff->y() - 3, bevel3Width, AutoKoeff->height() + 6);
    LabelSingle->move(Bevel2->x() + Bevel2->width() - LabelSingle->width() - 8, m_verdictTop);
    LabelBalance->move(8, m_verdictTop);
}

void TFormJustOne::PlaceRows()
{
    // The design geometry holds for the usual fonts; larger ones get taller
    // and wider edits, rows further apart and the titles more room.
    const QFontMetrics fm(CoeffEdits[1]->font());
    int titleHeight = 0;
    for (int i = 1; i <= 12; ++i)
        titleHeight = qMax(titleHeight, m_titles[size_t(i)]->sizeHint().height());
    m_lineHeight = qMax(LineHeight, qMax(CoeffEdits[1]->sizeHint().height(), fm.height() + 8));
    m_rowPitch = qMax(RowPitch, m_lineHeight + 7);
    m_rowTop = qMax(RowTop, 5 + titleHeight + 4);
    // Coefficient and mass edits show the longest texts they can hold whole:
    // digits are the widest characters of a number in the usual fonts.
    const QChar digit(QLatin1Char('0'));
    m_editWidth = qMax(EditWidth, EditWidthFor(CoeffEdits[1], QString(ConfigFieldSize(ConfigDB::Koeff), digit)));
    m_massWidth = qMax(EditWidth, EditWidthFor(MassEdits[1], QString(ConfigFieldSize(ConfigDB::Mass), digit)));
    // The coefficient title stands over its edit.
    for (int i = 9; i <= 12; ++i)
        m_editWidth = qMax(m_editWidth, m_titles[size_t(i)]->sizeHint().width() - 1);
    for (int i = 1; i <= LineCount; ++i) {
        const int top = m_rowTop + m_rowPitch * ((i - 1) % ReactantLineCount);
        QLineEdit *k = CoeffEdits[size_t(i)];
        TMendKeyComboBox *cb = CompoundBoxes[size_t(i)];
        QLineEdit *e = MassEdits[size_t(i)];
        k->setGeometry(k->x(), top, m_editWidth, m_lineHeight);
        cb->setGeometry(cb->x(), top, cb->width(), m_lineHeight);
        e->setGeometry(e->x(), top, m_massWidth, m_lineHeight);
    }
    const int rowsBottom = CoeffEdits[16]->y() + CoeffEdits[16]->height();
    const int autoHeight = qMax(17, AutoKoeff->sizeHint().height());
    m_verdictTop = qMax(VerdictTop, rowsBottom + 9 + autoHeight + 8);
}

int TFormJustOne::NeededClientHeight() const
{
    const int verdict = qMax(LabelSingle->sizeHint().height(), LabelBalance->sizeHint().height());
    return m_verdictTop + 2 * qMax(16, verdict);
}

void TFormJustOne::LayOutForFonts()
{
    PlaceRows();
    FormResize();
    LabelSingle->adjustSize();
    LabelBalance->adjustSize();
    if (isMaximized() || isFullScreen()) {
        FormResize();
        return;
    }
    const int neededWidth = qMax(DesignClientWidth, TitlesWidth());
    const int neededHeight = NeededClientHeight() + menuBar()->sizeHint().height();
    const QSize grown(qMax(width(), neededWidth), qMax(height(), neededHeight));
    if (grown != size())
        resize(grown);
    else
        FormResize();
}

} // namespace vx
