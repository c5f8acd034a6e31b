/*
 * Builds the element and count edits of the compound editor, binds them to the current record of
 * Table1 and runs the tools that change that record. The constructor only creates and wires
 * controls; OpenTables must follow before any tool can read a field. Most tools share one path:
 * CommitEdits moves pending texts into the fields, RecordSlots copies the record into a TSlots
 * value, a function of compositionmath changes the copy, and WriteSlots puts the differences back.
 * The molar mass goes another way: it is worked out from the edits on the screen, with TM
 * supplying the atomic masses.
 */
#include "database/compositioneditor.h"

#include "controls/dbmendedit.h"
#include "controls/opentable.h"
#include "controls/widgetcolors.h"
#include "database/dbedit.h"
#include "database/formsolvate.h"
#include "database/mnozdlg.h"
#include "engine/compounds.h"
#include "engine/fonts.h"
#include "engine/helpcontext.h"
#include "engine/helpers.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/dialogframe.h"
#include "platform/messagebox.h"
#include "platform/table.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace vx {

// Creates the controls without geometry or captions for the labels; LayOutEditor and
// SetEditorLanguage supply those. OKBtn gets no click handler here, unlike the other buttons, so
// the deriving window has to connect it.
TCompositionEditor::TCompositionEditor(int countNameOffset, QWidget *parent)
    : QDialog(parent), m_countNameOffset(countNameOffset)
{
    SetDialogFrame(this);
    setProperty("helpContext", HelpDatabase);
    setFont(ToQFont(MainFont));
    Table1 = new Table(this);
    Table1->setObjectName(QStringLiteral("Table1"));
    TM = new Table(this);
    TM->setObjectName(QStringLiteral("TM"));
    // Slots count from 0 in the arrays but from 1 in object names. With an offset of 4, index 0
    // gives DBMendEdit1 and DBEdit5. GetEditMoleMass finds the edits by these names, so both
    // places must build them the same way.
    for (int i = 0; i < 8; ++i) {
        auto *e = new TDBMendEdit(this);
        e->setObjectName(QStringLiteral("DBMendEdit%1").arg(i + 1));
        e->setProperty("helpContext", HelpDatabase);
        e->OnChangeText = [this](TCustomMend *) { MassChange(); };
        e->OnExitText = [this](TCustomMend *s) { DBMendEditExit(static_cast<TDBMendEdit *>(s)); };
        MendEdits[size_t(i)] = e;
        auto *k = new TDBEdit(this);
        k->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1 + countNameOffset));
        k->setProperty("helpContext", HelpDatabase);
        k->SetCountFormat(true);
        connect(k, &QLineEdit::textChanged, this, [this] { MassChange(); });
        connect(k, &TDBEdit::doubleClicked, this, [this, k] { DBEditDblClick(k); });
        CountEdits[size_t(i)] = k;
    }
    MassEdit = new QLineEdit(this);
    MassEdit->setObjectName(QStringLiteral("MassEdit"));
    MassEdit->setReadOnly(true);
    SetBackgroundColor(MassEdit, clBtnFace);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    BitBtn1 = MakeButton("BitBtn1", QStringLiteral("\u2191"));
    BitBtn3 = MakeButton("BitBtn3", QStringLiteral("\u2193"));
    BitBtn2 = MakeButton("BitBtn2", QStringLiteral("%"));
    OKBtn = MakeButton("OKBtn", QStringLiteral("OK"));
    CancelBtn = MakeButton("CancelBtn", QStringLiteral("Cancel"));
    HelpBtn = MakeButton("HelpBtn", QStringLiteral("&Help"));
    connect(CancelBtn, &QPushButton::clicked, this, &TCompositionEditor::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TCompositionEditor::HelpBtnClick);
    // Exceptions must not travel through Qt's signal delivery, so each tool runs inside Guarded,
    // which turns a DatabaseError into a message box.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn3Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Guarded([this] { SolvateBtnClick(); }); });
}

// The tables, edits and buttons are children of the dialog, so Qt's parent ownership deletes them.
TCompositionEditor::~TCompositionEditor() = default;

// Opens the atomic masses before Table1 and binds the edits last, because filling an edit can
// trigger MassChange, which needs TM to be active. The closing MassChange computes the box once
// more with all eight slots bound.
void TCompositionEditor::OpenTables()
{
    TM->setDatabaseName(DBPath);
    TM->setTableName(MendelevDBName);
    OpenTableOrHalt(*TM);
    Table1->setDatabaseName(DBPath);
    Table1->setTableName(OurDBName);
    OpenTableOrHalt(*Table1);
    for (int i = 0; i < 8; ++i) {
        MendEdits[size_t(i)]->SetFField(OurDB::N(i + 1));
        MendEdits[size_t(i)]->SetDB(Table1);
        CountEdits[size_t(i)]->SetDataField(OurDB::K(i + 1));
        CountEdits[size_t(i)]->SetDataSource(Table1);
    }
    MassChange();
}

// QDialog makes push buttons auto-default unless told otherwise, and Enter in an edit would then
// press one of them. Switching that off here keeps Enter from starting a tool by accident.
QPushButton *TCompositionEditor::MakeButton(const char *name, const QString &text)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setProperty("helpContext", HelpDatabase);
    return b;
}

QFrame *TCompositionEditor::MakeBevel()
{
    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->lower();
    return bevel;
}

// Each setTabOrder call places its second widget right after its first, so the calls must run as
// one unbroken chain: first, element 1, count 1, element 2 and so on. `prev` carries the end of
// that chain into the `after` list.
void TCompositionEditor::SetTabOrder(QWidget *first, std::initializer_list<QWidget *> after)
{
    QWidget *prev = first;
    for (size_t i = 0; i < 8; ++i) {
        setTabOrder(prev, MendEdits[i]);
        setTabOrder(MendEdits[i], CountEdits[i]);
        prev = CountEdits[i];
    }
    for (QWidget *w : after) {
        setTabOrder(prev, w);
        prev = w;
    }
}

void TCompositionEditor::ShowDatabaseError(const DatabaseError &error)
{
    MessageDlg(WithFullStop(error.message()), mtError, mbOK, HelpDatabase, this);
}

// Catches DatabaseError only; other exceptions pass on. The handler ends at the point of the throw
// and nothing is rolled back, so fields it had already set keep their new values until the record
// is posted or cancelled.
void TCompositionEditor::Guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const DatabaseError &e) {
        ShowDatabaseError(e);
    }
}

void TCompositionEditor::HelpBtnClick()
{
    InvokeHelp(HelpContextFor(HelpDatabase, Language));
}

void TCompositionEditor::CancelBtnClick()
{
    Table1->Cancel();
    done(mrCancel);
}

// Qt calls this for Esc and for the window's close button, so both drop the pending changes just
// as Cancel does. CancelBtnClick closes through done, which does not call reject again.
void TCompositionEditor::reject()
{
    CancelBtnClick();
}

// Uses the current width and font, so it has to run again when either changes. The label column is
// measured over texts of both languages, which keeps the slots in place when the language
// switches. With width 600, left 8 and a label width of 100, slots start at 108, tools at 558, and
// (558 - 8 - 108) / 8 gives 55 pixels per slot, 4 of them the gap.
void TCompositionEditor::LayOutEditor(int left, int top)
{
    const QFontMetrics fm(font());
    int labelWidth = 0;
    for (const QString &t : {QStringLiteral("Коэффициенты"), QStringLiteral("Coefficients"), QStringLiteral("Элементы"),
                             QStringLiteral("Молярная масса"), QStringLiteral("Mole mass")})
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(t) + 8);
    const int rowHeight = std::max(24, fm.height() + 10);
    const int slotLeft = left + labelWidth;
    const int toolLeft = width() - 8 - 34;
    const int slotWidth = (toolLeft - 8 - slotLeft) / 8;
    Label2->setGeometry(left, top, labelWidth - 4, rowHeight);
    Label3->setGeometry(left, top + rowHeight + 4, labelWidth - 4, rowHeight);
    for (int i = 0; i < 8; ++i) {
        MendEdits[size_t(i)]->setGeometry(slotLeft + i * slotWidth, top, slotWidth - 4, rowHeight);
        CountEdits[size_t(i)]->setGeometry(slotLeft + i * slotWidth, top + rowHeight + 4, slotWidth - 4, rowHeight);
    }
    const int massTop = top + 2 * (rowHeight + 4) + 4;
    Label4->setGeometry(left, massTop, labelWidth - 4, rowHeight);
    MassEdit->setGeometry(slotLeft, massTop, 2 * slotWidth + slotWidth / 2, rowHeight);
    BitBtn1->setGeometry(toolLeft, top, 34, rowHeight);
    BitBtn3->setGeometry(toolLeft, top + rowHeight + 4, 34, rowHeight);
    BitBtn2->setGeometry(toolLeft, massTop, 34, rowHeight);
}

// Reads the shared Language at the time of the call, so it must be called again after a language
// change.
void TCompositionEditor::SetEditorLanguage()
{
    OKBtn->setToolTip(TextFor("Выход с подтверждением", "Exit with save", Language));
    CancelBtn->setToolTip(TextFor("Выход с отменой", "Cancel last changes and exit", Language));
    HelpBtn->setToolTip(TextFor("Справка", "", Language));
    BitBtn1->setToolTip(TextFor("Формулу - в название", "Name from formula", Language));
    BitBtn3->setToolTip(TextFor("Название - в формулу", "Formula from name", Language));
    BitBtn2->setToolTip(TextFor("Мастер растворов", "Solution wizard", Language));
    Label2->setText(TextFor("Элементы", "Elements", Language));
    Label3->setText(TextFor("Коэффициенты", "Coefficients", Language));
    Label4->setText(TextFor("Молярная масса", "Mole mass", Language));
    for (TDBMendEdit *e : MendEdits)
        e->SetLang(Language);
}

// Looks at direct children only and returns the first match. An edit moved into a nested container
// would no longer be found, and GetEditMoleMass would silently leave out its slot.
QObject *TCompositionEditor::FindComp(const QString &name) const
{
    for (QObject *o : children())
        if (o->objectName() == name)
            return o;
    return nullptr;
}

Field &TCompositionEditor::ElemFieldByNum(int i)
{
    return Table1->FieldByName(OurDB::N(i));
}

Field &TCompositionEditor::KoeffFieldByNum(int i)
{
    return Table1->FieldByName(OurDB::K(i));
}

// Slot numbers run from 1 to 8; any other number gives null, so a caller that may pass one must
// check.
TDBMendEdit *TCompositionEditor::MendEditByNum(int i) const
{
    return i >= 1 && i <= 8 ? MendEdits[size_t(i - 1)] : nullptr;
}

TDBEdit *TCompositionEditor::EditByNum(int i) const
{
    return i >= 1 && i <= 8 ? CountEdits[size_t(i - 1)] : nullptr;
}

void TCompositionEditor::EnsureEditing()
{
    const Table::State st = Table1->state();
    if (st != Table::State::Edit && st != Table::State::Insert)
        Table1->Edit();
}

// Reads the fields and not the edits: text still being typed is missing from the result unless
// CommitEdits ran before.
TSlots TCompositionEditor::RecordSlots()
{
    TSlots s;
    for (int i = 1; i <= 8; ++i) {
        s[size_t(i - 1)].Elem = ElemFieldByNum(i).AsInteger();
        s[size_t(i - 1)].Koeff = KoeffFieldByNum(i).AsFloat();
    }
    return s;
}

// Compares with a snapshot taken before the first write. If nothing differs, the table never
// enters edit mode and the record stays unmodified. A null field is written even when its value
// reads the same, so that it ends up holding a real number. Going from element 8, count 2 to
// element 8, count 1 writes only the count.
void TCompositionEditor::WriteSlots(const TSlots &s)
{
    const TSlots old = RecordSlots();
    for (int i = 1; i <= 8; ++i) {
        const TCompositionItem &slot = s[size_t(i - 1)];
        Field &n = ElemFieldByNum(i);
        if (n.IsNull() || old[size_t(i - 1)].Elem != slot.Elem) {
            EnsureEditing();
            n.setAsInteger(slot.Elem);
        }
        Field &k = KoeffFieldByNum(i);
        if (k.IsNull() || old[size_t(i - 1)].Koeff != slot.Koeff) {
            EnsureEditing();
            k.setAsFloat(slot.Koeff);
        }
    }
}

void TCompositionEditor::CommitEdits()
{
    CommitName();
    for (TDBEdit *k : CountEdits)
        k->UpdateRecord();
}

// Works on a copy, so a record that already obeys the rules is not put into edit mode. An element
// whose stored count is 0 gets its count of 1 written here.
void TCompositionEditor::VerifyComp()
{
    TSlots s = RecordSlots();
    VerifySlots(s);
    WriteSlots(s);
}

bool TCompositionEditor::EmptyComp()
{
    return EmptySlots(RecordSlots());
}

// Writes all eight slots unconditionally and leaves the name alone; SolvateBtnClick relies on that
// to keep a name the user has already given.
void TCompositionEditor::ClearRecord()
{
    EnsureEditing();
    for (int i = 1; i <= 8; ++i) {
        ElemFieldByNum(i).setAsInteger(0);
        KoeffFieldByNum(i).setAsFloat(0);
    }
}

// The member hides the free function of the same name, so the `vx::` prefix is needed to reach the
// one that takes slots.
double TCompositionEditor::GetMaxKoeff()
{
    return vx::GetMaxKoeff(RecordSlots());
}

double TCompositionEditor::GetMinKoeff()
{
    return vx::GetMinKoeff(RecordSlots());
}

// Sums atomic mass times count over the slots as displayed, so the box follows typing before
// anything reaches the record. Slots without a known element add nothing, and without an open TM
// the result is 0. Although const, the method moves the cursor of TM.
double TCompositionEditor::GetEditMoleMass() const
{
    double sum = 0;
    if (!TM || !TM->Active())
        return 0;
    for (int i = 1; i <= 8; ++i) {
        const auto *e = qobject_cast<const TDBMendEdit *>(FindComp(QStringLiteral("DBMendEdit%1").arg(i)));
        const auto *k = qobject_cast<const TDBEdit *>(FindComp(QStringLiteral("DBEdit%1").arg(i + m_countNameOffset)));
        if (!e || !k || e->NumElem() <= 0)
            continue;
        // The row's own number is compared after the search, so a row found for another element is
        // never used for the mass.
        if (!TM->FindKey({e->NumElem()}) || TM->FieldByName(MendelevDB::Number).AsInteger() != e->NumElem())
            continue;
        double count = 0;
        // An untouched edit may show a rounded count: a stored 0.123456 appears with at most four
        // decimals, yet the mass uses 0.123456. Once the user types, the text is what counts.
        if (!k->Modified() && k->StoredCount(count)) {
            // The edit shows the stored count: the box takes the stored value,
            // not its shortened text.
        } else if (!TextToFloat(k->text(), count)) {
            // An empty count stands for 1, the same value VerifySlots gives to an element without
            // a count. Text that is no number, such as a half-typed one, counts as 0.
            count = k->text().isEmpty() ? 1 : 0;
        }
        sum += TM->FieldByName(MendelevDB::Mass).AsFloat() * count;
    }
    return sum;
}

// The edits are wired in the constructor before the box is created, so a text change at that stage
// finds MassEdit still null.
void TCompositionEditor::MassChange()
{
    // Runs on every text change of the slots, from signals: a failed read of
    // the atomic masses shows here and leaves the box as it was.
    if (MassEdit)
        Guarded([this] { MassEdit->setText(EditMoleMassText(GetEditMoleMass())); });
}

// Joins the pieces of slots 1 to 8 in order, taking the texts from the edits; repeated elements
// are not merged. The result replaces any name the record had and is cut to 255 characters.
// VerifyComp comes first so that the slots are consistent before their texts are read.
void TCompositionEditor::BitBtn1Click()
{
    CommitEdits();
    VerifyComp();
    QString s;
    for (int i = 1; i <= 8; ++i)
        s += FormulaPiece(MendEditByNum(i)->text(), EditByNum(i)->text());
    s = s.left(255);
    EnsureEditing();
    Table1->FieldByName(OurDB::Name).setAsString(s);
}

// The name is committed first, so a name just typed is the one parsed. A failed parse returns
// before any slot is written; a successful one replaces all eight slots, including those the user
// filled by hand.
bool TCompositionEditor::BitBtn3Click()
{
    CommitEdits();
    TComposition c;
    if (!ParseFormula(Table1->FieldByName(OurDB::Name).AsString(), c)) {
        Beep(BeepSound::Question);
        MessageDlg(TextFor("Не получается преобразование названия в формулу",
                           "Transform of this name to formula is not available", Language),
                   mtError, mbOK, HelpDatabase, this);
        return false;
    }
    EnsureEditing();
    WriteSlots(c);
    return true;
}

// A negative NumElem marks a symbol that names no element; the user is then sent back to the edit.
// Zero, an empty slot, is accepted.
void TCompositionEditor::DBMendEditExit(TDBMendEdit *sender)
{
    if (!sender || sender->NumElem() >= 0)
        return;
    QWidget *next = QApplication::focusWidget();
    // Leaving for Cancel is let through, since otherwise an unknown symbol would keep the user
    // from abandoning the record with the mouse.
    if (next && next == CancelBtn)
        return;
    Beep(BeepSound::Question);
    QPointer<TDBMendEdit> back(sender);
    // The focus change that led here is still in progress, so focus is returned from the event
    // loop once it has finished. The guarded pointer covers an edit destroyed in the meantime.
    QTimer::singleShot(0, sender, [back] {
        if (back)
            back->setFocus();
    });
}

// Divides all counts by one number, offering the double-clicked count as the divisor. Accepting
// the offered 2 in a record with counts 2 and 4 leaves 1 and 2.
void TCompositionEditor::DBEditDblClick(TDBEdit *sender)
{
    if (!sender || !Table1->Active())
        return;
    Guarded([this, sender] {
        CommitEdits();
        // Written as a negation so that NaN is turned away together with zero and negative counts.
        const double v = Table1->FieldByName(sender->DataField()).AsFloat();
        if (!(v > 0))
            return;
        const TSlots slotList = RecordSlots();
        const DivisorBounds b = DivideBounds(slotList);
        // These limits are shared variables and not arguments, so they must be refreshed from the
        // current record before each exec; otherwise those of the previously divided record would
        // remain.
        MinDivisor = b.min;
        MaxDivisor = b.max;
        DivideLargestCount = LargestAbsCount(slotList);
        // Created on first use and kept for later calls, which is why its text has to be set again
        // each time.
        if (!MnozDlg)
            MnozDlg = new TMnozDlg;
        MnozDlg->Edit1->setText(FloatToStr(v));
        if (DivideFocusesEdit())
            MnozDlg->Edit1->setFocus();
        if (MnozDlg->exec() != mrOk)
            return;
        TSlots divided = RecordSlots();
        DivideSlots(divided, Divisor);
        EnsureEditing();
        WriteSlots(divided);
    });
}

// Mixes two compounds chosen in the wizard into the current record or a new one. Every step that
// can refuse, the wizard itself and the merge, comes before the first change of Table1.
void TCompositionEditor::SolvateBtnClick()
{
    CommitEdits();
    if (!FormSolvate)
        FormSolvate = new TFormSolvate;
    FormSolvate->SetItems();
    if (FormSolvate->exec() != mrOk)
        return;
    Table &wizard = *FormSolvate->Table1;
    const auto partOf = [&wizard](const QString &name) {
        TSlots s{};
        // Reads from the wizard's own table, not from this window's Table1, so the current record
        // here does not move. A name without an exact match yields empty slots, which add nothing
        // to the merge.
        if (wizard.FindKey({name}) && wizard.FieldByName(OurDB::Name).AsString() == name) {
            for (int i = 1; i <= 8; ++i) {
                s[size_t(i - 1)].Elem = wizard.FieldByName(OurDB::N(i)).AsInteger();
                s[size_t(i - 1)].Koeff = wizard.FieldByName(OurDB::K(i)).AsFloat();
            }
        }
        return s;
    };
    const TSlots solute = partOf(FormSolvate->CB_Substantion->currentText());
    const TSlots solvent = partOf(FormSolvate->CB_Solv->currentText());
    // Merged first: a pair that does not fit changes no record.
    TSlots merged{};
    if (!MergeSolution(merged, solute, solvent, SoluteFraction))
        return;
    // Must precede ClearRecord, which would otherwise wipe the stored compound the window stands
    // on.
    if (WizardNeedsNewRecord())
        StartNewRecord();
    ClearRecord();
    Field &name = Table1->FieldByName(OurDB::Name);
    // Only an empty name is filled in; a name already entered survives.
    if (name.AsString().isEmpty())
        name.setAsString(FormSolvate->GetSolvName());
    ScaleSolution(merged);
    WriteSlots(merged);
}

// The order matters: pending texts are committed, unknown symbols refused, slots made consistent,
// and only then is a missing half derived from the other.
bool TCompositionEditor::PrepareRecordForPost()
{
    CommitEdits();
    // A symbol of no element is refused, not dropped from the record.
    for (TDBMendEdit *e : MendEdits) {
        // Checked before VerifyComp, which resets a slot without a positive element number to 0
        // and 0. The throw leaves the method, so none of the later steps run.
        if (e->NumElem() >= 0)
            continue;
        Beep(BeepSound::Question);
        e->setFocus();
        throw DatabaseError(TextFor("Неизвестный символ элемента: ", "Unknown element symbol: ", Language) + e->text());
    }
    VerifyComp();
    Field &name = Table1->FieldByName(OurDB::Name);
    if (EmptyComp() && !name.AsString().isEmpty()) {
        TComposition c;
        // Unlike BitBtn3Click, a name that is no formula raises no message here: the record keeps
        // its name and an empty composition, and is still accepted.
        if (ParseFormula(name.AsString(), c)) {
            EnsureEditing();
            WriteSlots(c);
        }
    }
    if (name.AsString().isEmpty())
        BitBtn1Click();
    // Reads the field again, since BitBtn1Click may just have filled it.
    return !name.AsString().isEmpty();
}

} // namespace vx
