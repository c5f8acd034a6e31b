#include "calculator/formjustone.h"

#include "calculator/aboutbox.h"
#include "calculator/autocoeff.h"
#include "calculator/captions.h"
#include "calculator/clicklabel.h"
#include "calculator/configstore.h"
#include "calculator/fontpicker.h"
#include "calculator/formbalance.h"
#include "calculator/formsolution.h"
#include "calculator/masses.h"
#include "controls/standarderror.h"
#include "calculator/subheaders.h"
#include "calculator/typinglimit.h"
#include "controls/compoundcombo.h"
#include "controls/compoundcombolist.h"
#include "engine/browser.h"
#include "engine/compounds.h"
#include "engine/gauss.h"
#include "engine/helpcontext.h"
#include "controls/opentable.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "controls/widgetcolors.h"
#include "platform/displayapplet.h"
#include "platform/helpwindow.h"
#include "platform/messagebox.h"
#include "platform/table.h"
#include "platform/windowframe.h"
#include "reports/formpreview.h"
#include "reports/printform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace vx {

TFormJustOne *FormJustOne = nullptr;

namespace {

std::vector<std::function<void()>> &LanguageWindows()
{
    static std::vector<std::function<void()>> windows;
    return windows;
}

NewCompoundDialog &CompoundDialog()
{
    static NewCompoundDialog dialog;
    return dialog;
}

DatabaseWindow &DatabaseWindowHook()
{
    static DatabaseWindow window;
    return window;
}

// Sets the window's Busy flag and shows the hour-glass for one scope; both
// come back as they were on every way out.
class BusyScope {
public:
    explicit BusyScope(TFormJustOne &w, bool busy = true) : m_w(w), m_old(w.Busy)
    {
        m_w.Busy = busy;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyScope()
    {
        QApplication::restoreOverrideCursor();
        m_w.Busy = m_old;
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    TFormJustOne &m_w;
    bool m_old;
};

// The hour-glass alone, given back while a message box is up.
class CursorPause {
public:
    CursorPause() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~CursorPause() { QApplication::restoreOverrideCursor(); }
};

constexpr int RowTop = 32;
constexpr int RowPitch = 32;
constexpr int EditWidth = 73;
constexpr int LineHeight = 25;
constexpr int DesignClientWidth = 632;
constexpr int LeastPanelsWidth = 602;
constexpr int VerdictTop = 320;
// The combo box of the design window, with edits 73 wide in a panel 314 wide.
constexpr int DesignComboWidth = 156;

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

void SetText(QLineEdit *edit, const QString &text)
{
    WriteEditText(edit, text);
}

} // namespace

void SetLanguageAll()
{
    if (FormBalance)
        FormBalance->SetLanguage();
    if (FormSolution)
        FormSolution->SetLanguage();
    for (const auto &f : LanguageWindows())
        f();
    if (FormJustOne)
        FormJustOne->SetLanguage();
}

void AddLanguageWindow(std::function<void()> setLanguage)
{
    LanguageWindows().push_back(std::move(setLanguage));
}

void SetNewCompoundDialog(NewCompoundDialog dialog)
{
    CompoundDialog() = std::move(dialog);
}

void SetDatabaseWindow(DatabaseWindow window)
{
    DatabaseWindowHook() = std::move(window);
}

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

TFormJustOne::TFormJustOne(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormJustOne"));
    FormJustOne = this;
    // An error while the window sets itself up (a damaged settings table,
    // say) is shown, and the window is there all the same; a table that
    // cannot be opened has ended the program before.
    try {
        FormCreate();
    } catch (const ProgramHalt &) {
        throw;
    } catch (const std::exception &e) {
        ShowStandardError(e, this);
    }
}

TFormJustOne::~TFormJustOne()
{
    // Saving must never throw out of a destructor; a failed save leaves the
    // table as it was (one transaction).
    try {
        if (TConf && TConf->Active())
            SaveConf();
    } catch (const std::exception &) {
    }
    QuitHelp();
    if (PrintForm)
        PrintForm->QuickReport.PreviewHook = nullptr;
    if (FormJustOne == this)
        FormJustOne = nullptr;
}

void TFormJustOne::CreateControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(m_client);
    QWidget *c = m_client;

    Bevel1 = new QFrame(c);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel2 = new QFrame(c);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel3 = new QFrame(c);
    Bevel3->setObjectName(QStringLiteral("Bevel3"));
    for (QFrame *b : {Bevel1, Bevel2, Bevel3})
        b->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(0, 6, 314, 281);
    Bevel2->setGeometry(318, 6, 314, 281);

    // Column titles: each odd label is the shadow drawn under its even
    // partner, so it is made first.
    const int designLeft[13] = {0, 80, 79, 238, 237, 398, 397, 556, 555, 3, 2, 322, 321};
    for (int i = 1; i <= 12; ++i) {
        auto *l = new QLabel(c);
        l->setObjectName(QStringLiteral("Label%1").arg(i));
        l->move(designLeft[i], (i % 2) ? 6 : 5);
        m_titles[size_t(i)] = l;
    }
    // The shadows go under their partners.
    for (int i = 1; i <= 12; i += 2)
        m_titles[size_t(i)]->stackUnder(m_titles[size_t(i + 1)]);

    m_compounds = new CompoundList(this);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N5 = PopupMenu1->addAction(QString());
    N5->setObjectName(QStringLiteral("N5"));
    N6 = PopupMenu1->addAction(QString());
    N6->setObjectName(QStringLiteral("N6"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFormJustOne::PopupMenu1Popup);
    connect(N5, &QAction::triggered, this, &TFormJustOne::N5Click);
    connect(N6, &QAction::triggered, this, &TFormJustOne::N6Click);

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
        connect(k, &QLineEdit::textChanged, this, [this, k] { K_All_Change(k); });
        connect(k, &QWidget::customContextMenuRequested, this,
                [this, k](const QPoint &pos) { ShowCoeffPopup(k, k->mapToGlobal(pos)); });

        auto *cb = new TMendKeyComboBox(c);
        cb->setObjectName(QStringLiteral("MendKeyComboBox%1").arg(i));
        cb->setModel(m_compounds);
        cb->setMaxVisibleItems(12);
        cb->setItemHeight(19);
        cb->setGeometry(left ? 79 : 397, top, 156, LineHeight);
        cb->setProperty("helpContext", HelpMainWindow);
        connect(cb, &TCustomKeyCombo::changed, this, [this, cb] { CB_All_Change(cb); });
        connect(cb, &TCustomKeyCombo::keyDown, this,
                [this, cb](int key, Qt::KeyboardModifiers) { MendKeyComboBoxKeyDown(cb, key); });

        auto *e = new QLineEdit(c);
        e->setObjectName(QStringLiteral("E%1").arg(i));
        e->setGeometry(left ? 238 : 556, top, EditWidth, LineHeight);
        e->setProperty("helpContext", HelpMainWindow);
        SetBackgroundColor(e, clWindow);
        connect(e, &QLineEdit::textChanged, this, [this, e] { E_All_Change(e); });
    }
    // Tab order along the lines.
    QWidget *prev = nullptr;
    for (int i = 1; i <= LineCount; ++i)
        for (const char *p : {"K", "MendKeyComboBox", "E"}) {
            QWidget *w = c->findChild<QWidget *>(QStringLiteral("%1%2").arg(QLatin1String(p)).arg(i));
            if (prev)
                setTabOrder(prev, w);
            prev = w;
        }

    LabelAuto = new QLabel(QStringLiteral("Авторасстановка коэффициентов"), c);
    LabelAuto->setObjectName(QStringLiteral("LabelAuto"));
    {
        TFont f(QStringLiteral("System"), 10, 0, clBtnFace);
        LabelAuto->setFont(ToQFont(f));
        SetTextColor(LabelAuto, clBtnFace);
    }
    AutoKoeff = new QCheckBox(c);
    AutoKoeff->setObjectName(QStringLiteral("AutoKoeff"));
    connect(AutoKoeff, &QCheckBox::toggled, this, &TFormJustOne::AutoKoeffClick);

    LabelSingle = new TClickLabel(c);
    LabelSingle->setObjectName(QStringLiteral("LabelSingle"));
    LabelSingle->move(400, m_verdictTop);
    connect(LabelSingle, &TClickLabel::clicked, this, &TFormJustOne::LabelSingleClick);
    LabelBalance = new TClickLabel(c);
    LabelBalance->setObjectName(QStringLiteral("LabelBalance"));
    LabelBalance->move(8, m_verdictTop);
    connect(LabelBalance, &TClickLabel::clicked, this, &TFormJustOne::LabelBalanceClick);

    for (int i = 1; i <= LineCount; ++i) {
        CompoundBoxes[size_t(i)] = qobject_cast<TMendKeyComboBox *>(FindComp(QStringLiteral("MendKeyComboBox%1").arg(i)));
        CoeffEdits[size_t(i)] = qobject_cast<QLineEdit *>(FindComp(QStringLiteral("K%1").arg(i)));
        MassEdits[size_t(i)] = qobject_cast<QLineEdit *>(FindComp(QStringLiteral("E%1").arg(i)));
    }
}

void TFormJustOne::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QHash<QString, QMenu *> submenus;
    for (const MenuItemInfo &m : MainMenuItems()) {
        const QString name = QString::fromLatin1(m.name);
        QAction *a = nullptr;
        if (m.kind == MenuItemKind::Submenu) {
            QMenu *sub = new QMenu(this);
            sub->setObjectName(name + QStringLiteral("Menu"));
            submenus.insert(name, sub);
            if (m.parent)
                a = submenus.value(QString::fromLatin1(m.parent))->addMenu(sub);
            else
                a = bar->addMenu(sub);
        } else {
            QMenu *parentMenu = m.parent ? submenus.value(QString::fromLatin1(m.parent)) : nullptr;
            a = parentMenu ? parentMenu->addAction(QString()) : bar->addAction(QString());
        }
        a->setObjectName(name);
        if (m.helpContext)
            a->setProperty("helpContext", m.helpContext);
        m_menuItems.append(a);
    }
    for (QAction *a : m_menuItems) {
        const QString n = a->objectName();
        if (n == QLatin1String("NRussian") || n == QLatin1String("NEnglish"))
            a->setCheckable(true);
    }
    UpdateMenuAvailability();
    const std::pair<const char *, void (TFormJustOne::*)()> handlers[] = {
        {"NRussian", &TFormJustOne::NRussianClick},
        {"NEnglish", &TFormJustOne::NEnglishClick},
        {"N2", &TFormJustOne::N2Click},
        {"N3", &TFormJustOne::N3Click},
        {"N4", &TFormJustOne::N4Click},
        {"NFmain", &TFormJustOne::NFmainClick},
        {"NFsubheaders", &TFormJustOne::NFsubheadersClick},
        {"NFprint", &TFormJustOne::NFprintClick},
        {"NFmenu", &TFormJustOne::NFmenuClick},
        {"NFheaders", &TFormJustOne::NFmenuClick},
        {"About1", &TFormJustOne::About1Click},
        {"WWW1", &TFormJustOne::WWW1Click},
        {"Quest1", &TFormJustOne::Quest1Click},
        {"Exit1", &TFormJustOne::Exit1Click},
        {"N1", &TFormJustOne::N1Click},
    };
    for (const auto &[name, handler] : handlers)
        if (QAction *a = MenuItem(QLatin1String(name)))
            connect(a, &QAction::triggered, this, handler);
}

void TFormJustOne::UpdateMenuAvailability()
{
    MenuAvailability can;
    can.printingAvailable = PrintingAvailable;
    can.webAvailable = WebAvailable;
    can.databaseWindowAvailable = bool(DatabaseWindowHook());
    can.displaySettingsAvailable = DisplayAppletAvailable();
    for (QAction *a : m_menuItems)
        a->setEnabled(a->menu() != nullptr || MenuItemEnabled(a->objectName(), can));
}

QAction *TFormJustOne::MenuItem(const QString &name) const
{
    for (QAction *a : m_menuItems)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TFormJustOne::FormCreate()
{
    setProperty("helpContext", HelpMainWindow);
    setFont(ToQFont(MainFont));
    CreateControls();
    CreateMenus();
    // The menu keeps the desktop's font: the main font is the windows' own.
    {
        QFont menuFont = QApplication::font(menuBar());
        menuFont.setResolveMask(QFont::AllPropertiesResolved);
        menuBar()->setFont(menuFont);
    }

    TConf = new Table(this);
    TConf->setTableName(ConfigDBName);
    TM = new Table(this);
    TM->setTableName(MendelevDBName);
    TM->setReadOnly(true);
    Table1 = new Table(this);
    Table1->setTableName(OurDBName);
    Table1->setReadOnly(true);
    OpenTableOrHalt(*TConf);
    OpenTableOrHalt(*TM);
    OpenTableOrHalt(*Table1);

    SetSubHeaders();
    if (PrintingAvailable && PrintForm)
        PrintForm->QuickReport.PreviewHook = [this] { MyPreview(); };

    QString mask;
    const bool hasMask = ReadLockMask(*TConf, mask);
    for (int i = 1; i <= LineCount; ++i) {
        const bool locked = hasMask && i <= mask.size() && mask.at(i - 1) == QLatin1Char('+');
        SetBackgroundColor(CoeffEdits[size_t(i)], locked ? clAqua : clWhite);
    }

    Recaption();
    LabelSingle->adjustSize();
    const int outerHeight = NeededClientHeight() + menuBar()->sizeHint().height();
    int w = 640;
    if (QScreen *s = QGuiApplication::primaryScreen())
        w = qMax(s->availableGeometry().width(), 640);
    if (w > 3 * outerHeight)
        w = 3 * outerHeight;
    w = qMax(w, qMax(DesignClientWidth, TitlesWidth()));
    resize(w, outerHeight);

    SetLanguageAll();
}

QWidget *TFormJustOne::FindComp(const QString &name) const
{
    if (!m_client)
        return nullptr;
    return m_client->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

QStringList TFormJustOne::CompoundItems() const
{
    return m_compounds->stringList();
}

Equation TFormJustOne::ReadEquation() const
{
    Equation eq;
    for (int i = 1; i <= LineCount; ++i) {
        eq[i].Koeff = CoeffEdits[size_t(i)]->text();
        eq[i].Compound = CompoundBoxes[size_t(i)]->currentText();
        eq[i].Mass = MassEdits[size_t(i)]->text();
        eq[i].Locked = IsLocked(i);
    }
    eq.LastLine = LastLine;
    return eq;
}

bool TFormJustOne::IsLocked(int line) const
{
    return IsLineNumber(line) && BackgroundColor(CoeffEdits[size_t(line)]) == clAqua;
}

bool TFormJustOne::IsFixed(int line)
{
    return vx::IsFixed(*Table1, ReadEquation(), line);
}

void TFormJustOne::GetNumFixed()
{
    vx::GetNumFixed(*Table1, ReadEquation());
}

bool TFormJustOne::EmptyLine(long line)
{
    return vx::EmptyLine(*Table1, ReadEquation(), line);
}

bool TFormJustOne::FullLine(long line)
{
    return vx::FullLine({*Table1, *TM}, ReadEquation(), line);
}

int TFormJustOne::GetLineNumber(QObject *sender) const
{
    for (int i = LineCount; i >= 1; --i) {
        if (sender == CompoundBoxes[size_t(i)] || sender == CoeffEdits[size_t(i)] || sender == MassEdits[size_t(i)])
            return i;
    }
    return 0;
}

// ---- automatic coefficients ------------------------------------------------

void TFormJustOne::WriteCoefficients(const Equation &eq)
{
    for (int i = 1; i <= LineCount; ++i)
        SetText(CoeffEdits[size_t(i)], eq[i].Koeff);
}

void TFormJustOne::GetSolution()
{
    if (SolutionFound)
        return;
    // One read of the tables for the solve and the masses: each line's
    // compound is looked up once.
    ReadTransaction read{Table1, TM};
    bool built = false;
    LineCompounds lines;
    {
        BusyScope busy(*this);
        Equation eq = ReadEquation();
        lines = LookUpLines({*Table1, *TM}, eq);
        built = SolveCoefficients(lines, eq);
        if (built)
            WriteCoefficients(eq);
    }
    SetLabelSingle();
    // The solve changes coefficients only: the compounds are the same.
    if (built)
        Recalculate(0, lines);
}

void TFormJustOne::SetLabelSingle()
{
    const VerdictText v = SolutionVerdict(AutoKoeff->isChecked(), SolutionFound, SolutionUnique, Language);
    LabelSingle->setText(v.Text);
    if (v.SetsColor)
        SetTextColor(LabelSingle, v.Color);
    LabelSingle->adjustSize();
    LabelSingle->move(Bevel2->x() + Bevel2->width() - LabelSingle->width() - 8, m_verdictTop);
}

void TFormJustOne::AutoKoeffClick()
{
    // A solution found before the box was switched may no longer fit the
    // lines: always solve anew.
    SolutionFound = false;
    if (AutoKoeff->isChecked())
        GetSolution();
    SetLabelSingle();
}

void TFormJustOne::LabelSingleClick()
{
    if (LabelSingle->text() != NoSolutionText(1) && LabelSingle->text() != NoSolutionText(2))
        return;
    GetNumFixed();
    if (FormSolution)
        FormSolution->exec();
}

// ---- masses and balance ---------------------------------------------------

void TFormJustOne::WriteMasses(const Equation &eq, int keepLine)
{
    for (int i = 1; i <= LineCount; ++i)
        if (i != keepLine)
            SetText(MassEdits[size_t(i)], eq[i].Mass);
}

void TFormJustOne::Calculate(int keepLine)
{
    ReadTransaction read{Table1, TM};
    Recalculate(keepLine, LookUpLines({*Table1, *TM}, ReadEquation()));
}

void TFormJustOne::Recalculate(int keepLine, const LineCompounds &lines)
{
    BusyScope busy(*this);
    Equation eq = ReadEquation();
    CalculateMasses(lines, eq, keepLine);
    WriteMasses(eq, keepLine);
    const BalanceOutcome b = Balance(lines, eq);
    if (FormBalance)
        FormBalance->SetLists(b.Failing, b.Holding);
    bool anyLine = false;
    for (int i = 1; i <= LineCount && !anyLine; ++i)
        anyLine = !vx::EmptyLine(lines, eq, i);
    const VerdictText v = BalanceVerdict(b.Complete, anyLine, Language);
    SetTextColor(LabelBalance, v.Color);
    LabelBalance->setText(v.Text);
    LabelBalance->adjustSize();
}

void TFormJustOne::LabelBalanceClick()
{
    if (!IsIncompleteBalanceText(LabelBalance->text()) || !FormBalance)
        return;
    FormBalance->Label3->setVisible(!FormBalance->Label4->text().isEmpty());
    FormBalance->exec();
}

// ---- the user's edits -----------------------------------------------------

void TFormJustOne::ReSolveOrRecompute()
{
    if (AutoKoeff->isChecked()) {
        SolutionFound = false;
        GetSolution();
    } else {
        Calculate();
    }
}

void TFormJustOne::CB_All_Change(QObject *sender)
{
    if (Busy)
        return;
    if (auto *cb = qobject_cast<TMendKeyComboBox *>(sender))
        CBChange(cb);
}

void TFormJustOne::CBChange(TMendKeyComboBox *combo)
{
    if (!combo->Dropped() && combo->currentText() == NewCompoundEntry(Language)) {
        // What the dialog left pending runs before the lines are solved.
        if (NewCompoundStep(combo))
            QCoreApplication::processEvents();
    }
    SolutionFound = false;
    ReSolveOrRecompute();
}

bool TFormJustOne::NewCompoundStep(TMendKeyComboBox *combo)
{
    QString name;
    const NewCompoundDialog &dialog = CompoundDialog();
    const bool confirmed = dialog && dialog(this, name);
    const bool found = confirmed && Table1->FindKey({name})
                       && Table1->FieldByName(QStringLiteral("Name")).AsString() == name;
    if (!found) {
        BusyScope busy(*this);
        combo->setCurrentIndex(0);
        return confirmed;
    }
    {
        BusyScope busy(*this);
        m_compounds->Append(Table1->FieldByName(QStringLiteral("Name")).AsString());
        combo->setCurrentIndex(m_compounds->rowCount() - 1);
    }
    SaveConf();
    BuildItems();
    return true;
}

void TFormJustOne::MendKeyComboBoxKeyDown(QObject *sender, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    auto *cb = qobject_cast<TMendKeyComboBox *>(sender);
    if (!cb || cb->currentText() != NewCompoundEntry(Language))
        return;
    NewCompoundStep(cb);
    SolutionFound = false;
    ReSolveOrRecompute();
}

void TFormJustOne::K_All_Change(QObject *sender)
{
    if (Busy)
        return;
    if (auto *e = qobject_cast<QLineEdit *>(sender))
        SetBackgroundColor(e, clAqua);
    ReSolveOrRecompute();
}

void TFormJustOne::E_All_Change(QObject *sender)
{
    if (Busy)
        return;
    const int line = GetLineNumber(sender);
    auto *edit = qobject_cast<QLineEdit *>(sender);
    if (line != 0 && EmptyLine(line) && edit && !edit->text().isEmpty()) {
        MessageDlg(Language == 2
                       ? QStringLiteral("You must type compound name and/or equation coefficient before typing mass value")
                       : QStringLiteral("Нельзя задавать массу, если не заданы соединение и/или коэффициент уравнения "
                                        "при соединени"),
                   mtError, mbOK, HelpMainWindow, this);
        edit->setText(QString()); // runs this handler again with the empty text
        return;
    }
    Line_Change(sender);
    Calculate(line);
}

void TFormJustOne::SetLastLineColor()
{
    for (int i = 1; i <= LineCount; ++i)
        SetBackgroundColor(MassEdits[size_t(i)], i == LastLine ? clYellow : clWindow);
}

void TFormJustOne::Line_Change(QObject *sender)
{
    const int line = GetLineNumber(sender);
    if (line == 0 || !FullLine(line))
        return;
    if (IsLineNumber(LastLine))
        SetBackgroundColor(MassEdits[size_t(LastLine)], clWindow);
    LastLine = line;
    SetBackgroundColor(MassEdits[size_t(line)], clYellow);
}

void TFormJustOne::ShowCoeffPopup(QLineEdit *edit, const QPoint &globalPos)
{
    PopupComponent = edit;
    PopupMenu1->popup(globalPos);
}

void TFormJustOne::PopupMenu1Popup()
{
    const bool locked = PopupComponent && BackgroundColor(PopupComponent) == clAqua;
    N5->setEnabled(!locked);
    N6->setEnabled(locked);
}

void TFormJustOne::N5Click()
{
    if (!PopupComponent)
        return;
    SetBackgroundColor(PopupComponent, clAqua);
    ReSolveOrRecompute();
}

void TFormJustOne::N6Click()
{
    if (!PopupComponent)
        return;
    SetBackgroundColor(PopupComponent, clWhite);
    ReSolveOrRecompute();
}

// ---- saved state ----------------------------------------------------------

void TFormJustOne::BuildItems()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;

    QStringList names;
    Table1->First();
    while (!Table1->Eof()) {
        names.append(Table1->FieldByName(QStringLiteral("Name")).AsString());
        Table1->Next();
    }
    names = CompoundList::SortedNames(names);
    for (int i = 1; i < names.size(); ++i) {
        if (names.at(i) != names.at(i - 1))
            continue;
        CursorPause pause;
        MessageDlg((Language == 2 ? QStringLiteral("Database includes a number of compounds with one name:")
                                  : QStringLiteral("В базе данных есть несколько соединений с одним названием:"))
                       + QChar(13) + QLatin1Char('"') + names.at(i) + QStringLiteral("\"."),
                   mtWarning, mbOK, HelpDatabase, this);
    }

    bool restoreLanguage = false;
    {
        BusyScope busy(*this);
        m_compounds->Fill(NewCompoundEntry(Language), names);
        const QStringList items = m_compounds->stringList();
        Equation eq = ReadEquation();
        bool autoKoeff = false;
        ReadConfigLines(*TConf, eq, autoKoeff);
        for (int i = 1; i <= LineCount; ++i) {
            SetText(CoeffEdits[size_t(i)], eq[i].Koeff);
            CompoundBoxes[size_t(i)]->setCurrentIndex(IndexFromName(items, eq[i].Compound));
            SetText(MassEdits[size_t(i)], eq[i].Mass);
        }
        LastLine = eq.LastLine;
        AutoKoeff->setChecked(autoKoeff);
        SetLastLineColor();
        ApplyPlacement();
        const int n = ReadLanguage(*TConf);
        if (n != 0 && n != Language) {
            Language = n;
            restoreLanguage = true;
            SetLanguageAll();
        }
    }
    if (!restoreLanguage)
        Calculate();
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

void TFormJustOne::SwitchLanguage(int language)
{
    if (language == Language || (language != 1 && language != 2))
        return;
    Language = language;
    SaveConf();
    SetLanguageAll();
}

void TFormJustOne::SaveConf()
{
    SavedWindowState s;
    s.Lines = ReadEquation();
    s.AutoKoeff = AutoKoeff->isChecked();
    s.Placement.Maximized = isMaximized();
    s.Placement.Bounds = WindowOuterBounds(this);
    s.Language = Language;
    SaveConfig(*TConf, s);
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

// ---- language and menus ---------------------------------------------------

void TFormJustOne::Recaption()
{
    for (QAction *a : m_menuItems) {
        a->setText(Caption(a->objectName(), Language));
        if (a->isCheckable())
            a->setChecked(MenuItemChecked(a->objectName(), Language));
    }
    for (int i = 1; i <= LineCount; ++i)
        for (QWidget *w : {static_cast<QWidget *>(CompoundBoxes[size_t(i)]), static_cast<QWidget *>(CoeffEdits[size_t(i)]),
                           static_cast<QWidget *>(MassEdits[size_t(i)])})
            w->setToolTip(Hint(w->objectName(), Language));
    AutoKoeff->setText(Caption(QStringLiteral("AutoKoeff"), Language));
    N5->setText(Caption(QStringLiteral("N5"), Language));
    N6->setText(Caption(QStringLiteral("N6"), Language));
    for (int i = 1; i <= 12; ++i) {
        QLabel *l = m_titles[size_t(i)];
        l->setText(Caption(l->objectName(), Language));
        l->adjustSize();
        l->resize(l->width(), qMax(28, l->height()));
    }
    setWindowTitle(MainWindowCaption(Language));
    PlaceRows();
    FormResize();
}

void TFormJustOne::SetLanguage()
{
    Recaption();
    BuildItems();
    SetLabelSingle();
}

void TFormJustOne::SetSubHeaders()
{
    ApplySubHeaderFonts(m_client, GraphFont);
    for (int i = 1; i <= 12; ++i) {
        QLabel *l = m_titles[size_t(i)];
        l->adjustSize();
        l->resize(l->width(), qMax(28, l->height()));
    }
    LayOutForFonts();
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
    m_editWidth = qMax(EditWidth, EditWidthFor(CoeffEdits[1], QString(ConfigFieldSize(QStringLiteral("Koeff")), digit)));
    m_massWidth = qMax(EditWidth, EditWidthFor(MassEdits[1], QString(ConfigFieldSize(QStringLiteral("Mass")), digit)));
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

void TFormJustOne::SaveFontSettings()
{
    try {
        SaveSettings();
    } catch (const ProfileWriteError &e) {
        MessageDlg(e.message(), mtError, mbOK, HelpMainWindow, this);
    }
}

void TFormJustOne::ChooseLanguage(int language)
{
    SwitchLanguage(language);
    // Choosing the checked item must not take its check mark away.
    for (const char *n : {"NRussian", "NEnglish"})
        if (QAction *a = MenuItem(QLatin1String(n)))
            a->setChecked(MenuItemChecked(a->objectName(), Language));
}

void TFormJustOne::NRussianClick()
{
    ChooseLanguage(LanguageRussian);
}

void TFormJustOne::NEnglishClick()
{
    ChooseLanguage(LanguageEnglish);
}

void TFormJustOne::N2Click()
{
    if (!PrintingAvailable || !PrintForm || !FormPreview)
        return;
    SaveConf();
    PrintForm->QuickReport.Preview();
    BuildItems();
    SetLanguage();
}

void TFormJustOne::MyPreview()
{
    if (FormPreview)
        FormPreview->ShowModal();
}

void TFormJustOne::NFprintClick()
{
    if (PrintingAvailable && FormPreview)
        FormPreview->NFontClick(nullptr);
}

void TFormJustOne::N3Click()
{
    InvokeHelp(HelpContents);
}

void TFormJustOne::NFmainClick()
{
    TFont font = MainFont;
    if (!PickFont(font, this))
        return;
    MainFont = font;
    setFont(ToQFont(MainFont));
    // The verdicts keep their colours: they tell the result.
    AssignFontKeepColor(LabelSingle, MainFont);
    AssignFontKeepColor(LabelBalance, MainFont);
    LayOutForFonts();
    SaveFontSettings();
}

void TFormJustOne::NFsubheadersClick()
{
    TFont font = GraphFont;
    if (!PickFont(font, this))
        return;
    GraphFont = font;
    SetSubHeaders();
    SaveFontSettings();
}

void TFormJustOne::NFmenuClick()
{
    const MenuQuestion q = SystemFontQuestion(Language);
    if (MessageDlg(q.text, q.kind, q.buttons, q.helpContext, this) != mrOk)
        return;
    // Started directly, without a shell; whether it opens is not looked at.
    RunDisplayApplet();
}

void TFormJustOne::About1Click()
{
    ShowAboutBox(this);
}

void TFormJustOne::WWW1Click()
{
    if (Language == 1 || Language == 2)
        RunBrowser(HomeURL[Language]);
}

void TFormJustOne::Quest1Click()
{
    if (Language == 1 || Language == 2)
        RunBrowser(QuestionURL[Language]);
}

void TFormJustOne::N4Click()
{
    const MenuQuestion q = ClearAllQuestion(Language);
    if (MessageDlg(q.text, q.kind, q.buttons, q.helpContext, this) != mrOk)
        return;
    {
        BusyScope busy(*this);
        for (int i = 1; i <= LineCount; ++i) {
            CoeffEdits[size_t(i)]->clear();
            SetBackgroundColor(CoeffEdits[size_t(i)], clWhite);
            CompoundBoxes[size_t(i)]->setCurrentIndex(0);
            MassEdits[size_t(i)]->clear();
        }
    }
    LabelBalance->clear();
    LabelSingle->clear();
}

void TFormJustOne::Exit1Click()
{
    close();
}

void TFormJustOne::N1Click()
{
    const DatabaseWindow &window = DatabaseWindowHook();
    if (!window)
        return;
    SaveConf();
    window(this);
    // Any compound may have changed: the lists, the lines and the results
    // are made again from the tables.
    BuildItems();
    ReSolveOrRecompute();
}

void TFormJustOne::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        // The help belongs to the main window's run.
        QuitHelp();
        Q_EMIT closed();
    }
}

} // namespace vx
