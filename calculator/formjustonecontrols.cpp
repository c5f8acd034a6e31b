// The main window's controls: the sixteen lines, the bevels and headers,
// the verdicts and the coefficient pop-up menu, each wired to its handler.
#include "calculator/formjustone.h"

#include "calculator/clicklabel.h"
#include "calculator/formjustonelayout.h"
#include "calculator/slotedge.h"
#include "calculator/typinglimit.h"
#include "controls/compoundcombo.h"
#include "controls/compoundcombolist.h"
#include "controls/widgetcolors.h"
#include "engine/fonts.h"
#include "engine/helpcontext.h"
#include "engine/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace vx {

// Builds the widgets once, with design positions that PlaceRows and FormResize later replace, and
// leaves the titles, verdicts and menu items without text. FormResize checks only m_client before
// it uses the arrays and labels, so nothing here may trigger a resize of the window before the
// method has finished.
void TFormJustOne::CreateControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(m_client);
    QWidget *c = m_client;

    // Made before the other children because Qt stacks later siblings on top; a frame created
    // after the edits would lie over them.
    Bevel1 = new QFrame(c);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel2 = new QFrame(c);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel3 = new QFrame(c);
    Bevel3->setObjectName(QStringLiteral("Bevel3"));
    for (QFrame *b : {Bevel1, Bevel2, Bevel3})
        b->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Two panels of 314 with a gap of 4 fill 632 pixels, the 2 * H + 4 split that FormResize uses.
    // Bevel3 gets its place there too, around the check box.
    Bevel1->setGeometry(0, 6, 314, 281);
    Bevel2->setGeometry(318, 6, 314, 281);

    // Column titles: each odd label is the shadow drawn under its even
    // partner, so it is made first.
    const int designLeft[13] = {0, 80, 79, 238, 237, 398, 397, 556, 555, 3, 2, 322, 321};
    // Index 0 is unused so that indices match the label numbers. Label1 at (80, 6) lies one pixel
    // right of and below Label2 at (79, 5).
    for (int i = 1; i <= 12; ++i) {
        auto *l = new QLabel(c);
        l->setObjectName(QStringLiteral("Label%1").arg(i));
        l->move(designLeft[i], (i % 2) ? 6 : 5);
        m_titles[size_t(i)] = l;
    }
    // The shadows go under their partners.
    for (int i = 1; i <= 12; i += 2)
        m_titles[size_t(i)]->stackUnder(m_titles[size_t(i + 1)]);

    // One list serves all the combo boxes, so it must exist before the loop below hands it to
    // them.
    m_compounds = new CompoundList(this);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N5 = PopupMenu1->addAction(QString());
    N5->setObjectName(QStringLiteral("N5"));
    N6 = PopupMenu1->addAction(QString());
    N6->setObjectName(QStringLiteral("N6"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFormJustOne::PopupMenu1Popup);
    connect(N5, &QAction::triggered, this, EdgeSlot(this, [this] { N5Click(); }));
    connect(N6, &QAction::triggered, this, EdgeSlot(this, [this] { N6Click(); }));

    for (int i = 1; i <= LineCount; ++i) {
        const bool left = i <= ReactantLineCount;
        const int top = RowTop + RowPitch * ((i - 1) % ReactantLineCount);
        auto *k = new QLineEdit(c);
        k->setObjectName(QStringLiteral("K%1").arg(i));
        // Eight characters for typing; the program's own texts stay whole.
        new TypingLimit(8, k);
        k->setGeometry(left ? 3 : 321, top, EditWidth, LineHeight);
        k->setProperty("helpContext", HelpMainWindow);
        k->setContextMenuPolicy(Qt::CustomContextMenu);
        SetBackgroundColor(k, clWhite);
        // textChanged also fires when the program sets the text, not only on typing, so the
        // handler runs for both.
        connect(k, &QLineEdit::textChanged, this, EdgeSlot(this, [this, k] { K_All_Change(k); }));
        // The request arrives in the edit's own coordinates, while ShowCoeffPopup expects a global
        // position.
        connect(k, &QWidget::customContextMenuRequested, this,
                [this, k](const QPoint &pos) { ShowCoeffPopup(k, k->mapToGlobal(pos)); });

        auto *cb = new TMendKeyComboBox(c);
        cb->setObjectName(QStringLiteral("MendKeyComboBox%1").arg(i));
        cb->setModel(m_compounds);
        cb->setMaxVisibleItems(12);
        cb->setItemHeight(19);
        // The boxes keep 3 pixels between neighbours: 79 + 156 + 3 = 238, where the mass edit
        // starts; on the right 397 + 156 + 3 = 556.
        cb->setGeometry(left ? 79 : 397, top, 156, LineHeight);
        cb->setProperty("helpContext", HelpMainWindow);
        connect(cb, &TCustomKeyCombo::changed, this, EdgeSlot(this, [this, cb] { CB_All_Change(cb); }));
        // The modifiers are dropped here, so the handler sees the key alone.
        connect(cb, &TCustomKeyCombo::keyDown, this, [this, cb](int key, Qt::KeyboardModifiers) {
            AtSlotEdge(this, [&] { MendKeyComboBoxKeyDown(cb, key); });
        });

        auto *e = new QLineEdit(c);
        e->setObjectName(QStringLiteral("E%1").arg(i));
        e->setGeometry(left ? 238 : 556, top, EditWidth, LineHeight);
        e->setProperty("helpContext", HelpMainWindow);
        SetBackgroundColor(e, clWindow);
        connect(e, &QLineEdit::textChanged, this, EdgeSlot(this, [this, e] { E_All_Change(e); }));
        // Stored under the line number, from 1; slot 0 stays null.
        CoeffEdits[size_t(i)] = k;
        CompoundBoxes[size_t(i)] = cb;
        MassEdits[size_t(i)] = e;
    }
    // Tab order along the lines.
    QWidget *prev = nullptr;
    for (int i = 1; i <= LineCount; ++i)
        for (QWidget *w :
             {static_cast<QWidget *>(CoeffEdits[size_t(i)]), static_cast<QWidget *>(CompoundBoxes[size_t(i)]),
              static_cast<QWidget *>(MassEdits[size_t(i)])}) {
            // The very first edit has no predecessor to be chained to.
            if (prev)
                setTabOrder(prev, w);
            prev = w;
        }

    // FormResize measures this label: the check box becomes at least its width plus 24, so a new
    // text or font here can also widen Bevel3.
    LabelAuto = new QLabel(QStringLiteral("Авторасстановка коэффициентов"), c);
    LabelAuto->setObjectName(QStringLiteral("LabelAuto"));
    {
        TFont f(QStringLiteral("System"), 10, 0, clBtnFace);
        LabelAuto->setFont(ToQFont(f));
        SetTextColor(LabelAuto, clBtnFace);
    }
    AutoKoeff = new QCheckBox(c);
    AutoKoeff->setObjectName(QStringLiteral("AutoKoeff"));
    // toggled also fires when code changes the state, not just on a user's click.
    connect(AutoKoeff, &QCheckBox::toggled, this, EdgeSlot(this, [this] { AutoKoeffClick(); }));

    LabelSingle = new TClickLabel(c);
    LabelSingle->setObjectName(QStringLiteral("LabelSingle"));
    // Provisional: FormResize aligns this verdict to the right edge of Bevel2 from its current
    // width.
    LabelSingle->move(400, m_verdictTop);
    connect(LabelSingle, &TClickLabel::clicked, this, EdgeSlot(this, [this] { LabelSingleClick(); }));
    LabelBalance = new TClickLabel(c);
    LabelBalance->setObjectName(QStringLiteral("LabelBalance"));
    LabelBalance->move(8, m_verdictTop);
    connect(LabelBalance, &TClickLabel::clicked, this, EdgeSlot(this, [this] { LabelBalanceClick(); }));
}

} // namespace vx
