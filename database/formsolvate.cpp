/*
 * Runs the wizard that turns a solute, a solvent and a stated concentration into the solute's mole
 * fraction. FormCreate opens three tables and reads the last inputs; SetItems must then fill the
 * two compound lists, because the names read back wait in m_soluteText and m_solventText until it
 * runs. A changed compound has the elements of the pair counted, at once or when its open list
 * closes. OKBtnClick hands the inputs to ComputeSoluteFraction, then either shows the error and
 * stays open or stores SoluteFraction and closes. Destruction writes the inputs back, after a
 * cancel too.
 */
#include "database/formsolvate.h"

#include "controls/compoundcombolist.h"
#include "controls/fontconvert.h"
#include "controls/opentable.h"
#include "controls/standarderror.h"
#include "database/solvatemath.h"
#include "engine/compounds.h"
#include "engine/fonts.h"
#include "engine/helpcontext.h"
#include "engine/helpers.h"
#include "engine/ownsave.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/dialogframe.h"
#include "platform/messagebox.h"
#include "platform/screencenter.h"
#include "platform/table.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>

namespace vx {

// The wizard constructed last; null once that one is destroyed or could not be built.
// ShowSolvateError passes it as the owner of its box, so the pointer must not outlive the window.
TFormSolvate *FormSolvate = nullptr;
// Written by OKBtnClick after a successful check. A refused input or a cancel leaves the earlier
// value, so test the dialog's result before using it.
double SoluteFraction = 0;

void TSolvateCombo::hidePopup()
{
    // Asked before the base call, because afterwards the list is closed. Qt can also call
    // hidePopup for a list that is not open, and closedUp must not be sent then.
    const bool wasDropped = Dropped();
    TMendKeyComboBox::hidePopup();
    if (wasDropped)
        Q_EMIT closedUp();
}

// With the items NaCl and nacl, the text nacl gives 1 by the exact pass, while NACL matches
// neither exactly and gives 0, the first that fits without regard to case. An empty text skips the
// second pass.
int IndexOfName(const QStringList &items, const QString &text)
{
    const int exact = int(items.indexOf(text));
    if (exact >= 0 || text.isEmpty())
        return exact;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// What the error box says before the database's message when records 101 to
// 103 could not be written.
QString LastInputsNotSavedText(int language)
{
    return TextFor("Не удалось сохранить в CONFIG.DB последние данные мастера растворов:",
                   "The solution wizard's last inputs could not be saved in CONFIG.DB:", language);
}

} // namespace

// The text fills the messages of codes 1 and 3; the other codes ignore it.
void ShowSolvateError(int code, const QString &text)
{
    Beep(BeepSound::Question);
    MessageDlg(SolvateErrorText(code, text, Language), mtError, mbOK, HelpSolutionWizard, FormSolvate);
}

TFormSolvate::TFormSolvate(QWidget *parent) : QDialog(parent)
{
    FormSolvate = this;
    setObjectName(QStringLiteral("FormSolvate"));
    SetDialogFrame(this);
    setProperty("helpContext", HelpSolutionWizard);
    const auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto edit = [this](const char *name, bool help) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(20);
        if (help)
            e->setProperty("helpContext", HelpSolutionWizard);
        return e;
    };
    Label1 = label("Label1");
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2 = label("Label2");
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3 = label("Label3");
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_solutes = new QStringListModel(this);
    m_solvents = new QStringListModel(this);
    CB_Substantion = new TSolvateCombo(this);
    CB_Substantion->setObjectName(QStringLiteral("CB_Substantion"));
    CB_Substantion->setModel(m_solutes);
    CB_Solv = new TSolvateCombo(this);
    CB_Solv->setObjectName(QStringLiteral("CB_Solv"));
    CB_Solv->setModel(m_solvents);
    for (TSolvateCombo *cb : {CB_Substantion, CB_Solv}) {
        cb->setProperty("helpContext", HelpSolutionWizard);
        cb->setItemHeight(19);
        cb->setMaxVisibleItems(15);
        QFont hint(SubstituteFontFamily(QStringLiteral("MS Sans Serif")));
        hint.setPixelSize(11);
        cb->setHintFont(hint);
        // The handlers that read the tables show a table's error themselves
        // and end there; the wizard stays open as it was.
        connect(cb, &TCustomKeyCombo::changed, this, [this, cb] { GuardTables(this, [this, cb] { CB_Change(cb); }); });
        // One flag serves both lists. It is cleared before the check, so a table error during the
        // check does not leave it set for the next closing.
        connect(cb, &TSolvateCombo::closedUp, this, [this] {
            if (m_checkOnClose) {
                m_checkOnClose = false;
                GuardTables(this, [this] { CheckElementCount(); });
            }
        });
    }
    CB_Method = new QComboBox(this);
    CB_Method->setObjectName(QStringLiteral("CB_Method"));
    CB_Method->setProperty("helpContext", HelpSolutionWizard);
    // Qt sends activated for a choice by the user, not for setCurrentIndex. Code that sets the
    // index therefore has to call CB_MethodChange itself, as FormCreate and SetItems do.
    connect(CB_Method, &QComboBox::activated, this, [this] { CB_MethodChange(); });
    LabelMain = label("LabelMain");
    LabelMain->setText(QStringLiteral("LabelMain"));
    LabelMain->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditMain = edit("EditMain", true);
    LabelDensity1 = label("LabelDensity1");
    LabelDensity1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditDensity = edit("EditDensity", true);
    LabelDensity2 = label("LabelDensity2");
    LabelDensity3 = label("LabelDensity3");
    LabelDensity3->setText(QStringLiteral("3"));
    LabelEq = label("LabelEq");
    LabelEq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditEq = edit("EditEq", false);
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // With no default button in the dialog, Enter in an edit box does not press OK.
        b->setAutoDefault(false);
        b->setProperty("helpContext", HelpSolutionWizard);
        return b;
    };
    OKBtn = button("OKBtn", QStringLiteral("OK"));
    CancelBtn = button("CancelBtn", QStringLiteral("Cancel"));
    HelpBtn = button("HelpBtn", QStringLiteral("Help"));
    connect(OKBtn, &QPushButton::clicked, this, [this] { GuardTables(this, [this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &TFormSolvate::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TFormSolvate::HelpBtnClick);
    // The chain is linked pair by pair from the front, so a new input gets its place in the tab
    // order by its place in this array.
    QWidget *order[] = {CB_Method, EditMain, OKBtn, CancelBtn, HelpBtn, EditDensity, EditEq, CB_Substantion, CB_Solv};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The tables are children of the window. Qt deletes them after the body of the destructor has
    // run, so FormDestroy can still write through TConf.
    Table1 = new Table(this);
    Table1->setObjectName(QStringLiteral("Table1"));
    TM = new Table(this);
    TM->setObjectName(QStringLiteral("TM"));
    TConf = new Table(this);
    TConf->setObjectName(QStringLiteral("TConf"));
    // C++ runs no destructor for an object whose constructor throws, so the global pointer has to
    // be reset here. For the same reason FormDestroy is not run and no inputs are saved.
    try {
        FormCreate();
    } catch (...) {
        // A window that could not be built is no instance.
        FormSolvate = nullptr;
        throw;
    }
}

TFormSolvate::~TFormSolvate()
{
    FormDestroy();
    if (FormSolvate == this)
        FormSolvate = nullptr;
}

// The texts and the layout need no table and come first. ReadLastInputs needs TConf open, and
// CB_MethodChange comes last so that the visible fields match the method just read.
void TFormSolvate::FormCreate()
{
    // The list as created holds the Russian names; the language comes later.
    CB_Method->addItems(SolvateMethodNames(1));
    // Filling an empty combo box makes Qt select its first item. Undoing that keeps "no method
    // yet" apart from a real choice until record 103 or SetItems supplies one.
    CB_Method->setCurrentIndex(-1);
    SetTexts(1);
    LayOut();
    for (Table *t : {Table1, TM, TConf}) {
        t->setDatabaseName(DBPath);
        t->setTableName(t == Table1 ? OurDBName : t == TM ? MendelevDBName : ConfigDBName);
        OpenTableOrHalt(*t);
    }
    // A record that cannot be read (a table of another layout, a lock held
    // past the busy timeout) is shown; the wizard is made with the inputs
    // read so far.
    GuardTables(this, [this] { ReadLastInputs(); });
    CB_MethodChange();
}

// Record 101 holds the solute and the concentration value, 102 the solvent, the equivalents and
// the density, 103 the name of the method. The two names are only kept aside, because the lists
// have no items to select yet.
void TFormSolvate::ReadLastInputs()
{
    const auto num = [](int n) { return QVariantList{n}; };
    if (TConf->FindKey(num(101))) {
        m_soluteText = TConf->FieldByName(ConfigDB::Compound).AsString();
        EditMain->setText(TConf->FieldByName(ConfigDB::Mass).AsString());
    }
    if (TConf->FindKey(num(102))) {
        m_solventText = TConf->FieldByName(ConfigDB::Compound).AsString();
        const int eq = TConf->FieldByName(ConfigDB::LastLine).AsInteger();
        // WriteLastInputs stores 0 for a text it cannot read as a number, so 0 or less comes back
        // as an empty box.
        EditEq->setText(eq > 0 ? QString::number(eq) : QString());
        EditDensity->setText(TConf->FieldByName(ConfigDB::Mass).AsString());
    }
    // The method is stored by name, and a name of either language is recognised. An unknown one
    // gives -1, which SetItems later replaces with the first method.
    if (TConf->FindKey(num(103)))
        CB_Method->setCurrentIndex(SolvateMethodFromText(TConf->FieldByName(ConfigDB::Mass).AsString()));
}

// Places everything from the metrics of the current font, so it must run again whenever the font
// changes. A font height of 16 gives a row of 26 and a pitch of 32: the five rows start at 8, 40,
// 72, 104 and 136, the buttons at 176, and the window is max(215, 214) = 215 high.
void TFormSolvate::LayOut()
{
    const QFontMetrics fm(font());
    const int row = std::max(24, fm.height() + 10);
    const int pitch = row + 6;
    const auto widest = [&fm](std::initializer_list<const char *> texts) {
        int w = 0;
        for (const char *t : texts)
            w = std::max(w, fm.horizontalAdvance(QString::fromUtf8(t)));
        return w + 8;
    };
    // Wide enough for the captions of both languages.
    const int labelWidth =
        widest({"Растворитель", "Вещество", "Solvent", "Solute", "Мольная доля", "Массовая доля", "Моляльность",
                "Нормальность", "Молярность", "Mole-fraction", "Weight-fraction", "Molality", "Normality", "Molarity"});
    const int methodLabel = widest({"Способ выражения концентрации", "Concentration representation"});
    const int densityLabel = widest({"Плотность раствора", "Solution density"});
    const int eqLabel = widest({"Эквивалентов на моль", "Number of equivalents in mole"});
    const int unitWidth = widest({"г/см", "g/cm"});
    const int fieldLeft = 8 + labelWidth + 6;
    const int densityLeft = fieldLeft + 140 + 12;
    // The window is as wide as the wider of the density row and the equivalents row, but at least
    // 483. The 14 after the unit leaves room for the exponent.
    const int w =
        std::max({483, densityLeft + densityLabel + 4 + 60 + 4 + unitWidth + 14, densityLeft + eqLabel + 4 + 60 + 8});
    Label1->setGeometry(8, 8, labelWidth, row);
    CB_Substantion->setGeometry(fieldLeft, 8, w - 8 - fieldLeft, row);
    Label2->setGeometry(8, 8 + pitch, labelWidth, row);
    CB_Solv->setGeometry(fieldLeft, 8 + pitch, w - 8 - fieldLeft, row);
    Label3->setGeometry(8, 8 + 2 * pitch, methodLabel, row);
    CB_Method->setGeometry(8 + methodLabel + 6, 8 + 2 * pitch, w - 8 - (8 + methodLabel + 6), row);
    LabelMain->setGeometry(8, 8 + 3 * pitch, labelWidth, row);
    EditMain->setGeometry(fieldLeft, 8 + 3 * pitch, 140, row);
    LabelDensity1->setGeometry(densityLeft, 8 + 3 * pitch, densityLabel, row);
    EditDensity->setGeometry(densityLeft + densityLabel + 4, 8 + 3 * pitch, 60, row);
    // The 68 is the gap of 4, the density box of 60 and another gap of 4, the same sum as in the
    // width above; change them together.
    const int unitLeft = densityLeft + densityLabel + 68;
    LabelDensity2->setGeometry(unitLeft, 8 + 3 * pitch, unitWidth, row);
    // Only the size is set here. PlaceUnitExponent takes the position from LabelDensity2, so it
    // has to follow that label's setGeometry.
    LabelDensity3->resize(fm.horizontalAdvance(QStringLiteral("3")) + 4, row);
    PlaceUnitExponent();
    LabelEq->setGeometry(densityLeft, 8 + 4 * pitch, eqLabel, row);
    EditEq->setGeometry(densityLeft + eqLabel + 4, 8 + 4 * pitch, 60, row);
    const int buttonsTop = 8 + 5 * pitch + 8;
    // Three buttons of 92 with gaps of 12 span 300 pixels, centred on the middle of the window.
    OKBtn->setGeometry(w / 2 - 150, buttonsTop, 92, row + 4);
    CancelBtn->setGeometry(w / 2 - 46, buttonsTop, 92, row + 4);
    HelpBtn->setGeometry(w / 2 + 58, buttonsTop, 92, row + 4);
    setFixedSize(w, std::max(215, buttonsTop + row + 12));
}

void TFormSolvate::FormDestroy()
{
    // Without an open table there is nowhere to save to, and the window goes without a message.
    if (!TConf->Active())
        return;
    // The three records are written all or nothing; a save that fails is
    // shown once.
    QString error;
    if (!SaveOwnState(
            *TConf, [this] { WriteLastInputs(); }, error))
        MessageDlg(LastInputsNotSavedText(Language) + u'\n' + error, mtError, mbOK, HelpSolutionWizard, this);
}

// Mirrors ReadLastInputs field by field; a change to what a record holds has to be made in both.
void TFormSolvate::WriteLastInputs()
{
    // Leaves the cursor on record n in edit mode, inserting the record first when the key is not
    // found.
    const auto record = [this](int n) {
        if (!TConf->FindKey({n}))
            TConf->InsertRecord(n);
        TConf->Edit();
    };
    // A name restored at creation stays until the lists are first filled.
    const auto chosen = [](const TSolvateCombo *cb, const QString &restored) {
        // SetItems empties the restored names, so after it a combo without a selected item saves
        // an empty name.
        return cb->currentIndex() >= 0 ? cb->currentText() : restored;
    };
    record(101);
    TConf->FieldByName(ConfigDB::Compound).setAsString(chosen(CB_Substantion, m_soluteText));
    TConf->FieldByName(ConfigDB::Mass).setAsString(EditMain->text());
    record(102);
    TConf->FieldByName(ConfigDB::Compound).setAsString(chosen(CB_Solv, m_solventText));
    int eq = 0;
    if (!ReadEquivalents(EditEq->text(), eq))
        eq = 0;
    TConf->FieldByName(ConfigDB::LastLine).setAsInteger(eq);
    TConf->FieldByName(ConfigDB::Mass).setAsString(EditDensity->text());
    record(103);
    TConf->FieldByName(ConfigDB::Mass)
        .setAsString(CB_Method->currentIndex() >= 0 ? CB_Method->currentText() : QString());
    TConf->Post();
}

// Rebuilds both lists from the table and can be called again: a selected compound is kept, and a
// restored name is used when nothing is selected.
void TFormSolvate::SetItems()
{
    // Both names are read before the models change, since new model contents drop the selection.
    const QString solute = CB_Substantion->currentIndex() >= 0 ? CB_Substantion->currentText() : m_soluteText;
    const QString solvent = CB_Solv->currentIndex() >= 0 ? CB_Solv->currentText() : m_solventText;
    // The restored names serve once. Kept longer, they would bring back an old compound at the
    // next filling.
    m_soluteText.clear();
    m_solventText.clear();
    QStringList names;
    Table1->First();
    const bool noCompounds = Table1->IsEmpty();
    while (!Table1->Eof() && !noCompounds) {
        names.append(Table1->FieldByName(OurDB::Name).AsString());
        Table1->Next();
    }
    // Ascending without regard to case, as the main window's lists.
    names = CompoundList::SortedNames(names);
    m_solutes->setStringList(names);
    CB_Substantion->setCurrentIndex(IndexOfName(names, solute));
    m_solvents->setStringList(names);
    CB_Solv->setCurrentIndex(IndexOfName(names, solvent));
    // Water is the solvent when the earlier one is not in the list. If the table has no H2O
    // either, nothing is selected and OK reports the empty solvent.
    if (CB_Solv->currentText().isEmpty())
        CB_Solv->setCurrentIndex(IndexOfName(names, QStringLiteral("H2O")));
    if (CB_Method->currentIndex() < 0)
        CB_Method->setCurrentIndex(0);
    CB_MethodChange();
}

// Molarity shows the density, normality the density and the equivalents, the other methods
// neither. Hidden boxes keep their text, which is still saved and shows again when the method
// returns.
void TFormSolvate::CB_MethodChange()
{
    LabelMain->setText(CB_Method->currentText());
    const int i = CB_Method->currentIndex();
    const bool density = i == MethodNormality || i == MethodMolarity;
    for (QWidget *w : {static_cast<QWidget *>(LabelDensity1), static_cast<QWidget *>(LabelDensity2),
                       static_cast<QWidget *>(LabelDensity3), static_cast<QWidget *>(EditDensity)})
        w->setVisible(density);
    LabelEq->setVisible(i == MethodNormality);
    EditEq->setVisible(i == MethodNormality);
}

// Counts the different elements of the two compounds together. Solute slots 1, 8, 11 and solvent
// slots 1, 8 give 3, because 1 and 8 are counted once. Moves the cursor of Table1.
int TFormSolvate::SumNumElems()
{
    // Slots 0 to 7 belong to the solute, 8 to 15 to the solvent; 0 marks an unused slot.
    int slotList[16] = {};
    const auto read = [this, &slotList](const QString &name, int base) {
        if (name.isEmpty())
            return;
        // The name of the found record is compared again, so a record with a differing name adds
        // no elements. A compound that is not found leaves its slots at 0.
        if (!Table1->FindKey({name}) || Table1->FieldByName(OurDB::Name).AsString() != name)
            return;
        for (int i = 1; i <= 8; ++i)
            slotList[base + i - 1] = Table1->FieldByName(OurDB::N(i)).AsInteger();
    };
    read(CB_Substantion->currentText(), 0);
    read(CB_Solv->currentText(), 8);
    int count = 0;
    for (int i = 0; i < 16; ++i) {
        if (slotList[i] == 0)
            continue;
        bool seen = false;
        // Looks back at the earlier slots only, so the first occurrence of an element counts and
        // its repeats do not.
        for (int j = 0; j < i && !seen; ++j)
            seen = slotList[j] == slotList[i];
        if (!seen)
            ++count;
    }
    return count;
}

// A record has eight element fields, so a pair with nine different elements cannot be stored as
// one solution. This is an early warning; OKBtnClick counts again and refuses.
void TFormSolvate::CheckElementCount()
{
    if (SumNumElems() > 8)
        ShowSolvateError(0, {});
}

// A null sender is checked at once, like a closed list.
void TFormSolvate::CB_Change(TSolvateCombo *sender)
{
    // While the list is open the user is still choosing: the check waits
    // for the choice.
    if (sender && sender->Dropped()) {
        m_checkOnClose = true;
        return;
    }
    CheckElementCount();
}

// The element count is taken afresh from the tables, so the result does not depend on an earlier
// warning.
void TFormSolvate::OKBtnClick()
{
    SolvateInputs in;
    in.distinctElements = SumNumElems();
    in.method = CB_Method->currentIndex();
    in.methodName = CB_Method->currentText();
    in.valueText = EditMain->text();
    in.densityText = EditDensity->text();
    in.equivalentsText = EditEq->text();
    in.solute = CB_Substantion->currentText();
    in.solvent = CB_Solv->currentText();
    // The masses are looked up through this callback, which keeps the arithmetic free of tables.
    // It is called once for each name, and not at all when an earlier input is refused.
    const SolvateOutcome out =
        ComputeSoluteFraction(in, [this](const QString &name) { return MoleMassByName(*Table1, *TM, name); });
    if (out.code != NoSolvateError) {
        ShowSolvateError(out.code, out.text);
        return;
    }
    SoluteFraction = out.fraction;
    done(mrOk);
}

// Uses the concentration as typed, not SoluteFraction, so the name states it in the way the user
// chose.
QString TFormSolvate::GetSolvName()
{
    double c = 0;
    TextToFloat(EditMain->text(), c);
    return SolutionName(CB_Method->currentIndex(), c, CB_Substantion->currentText(), CB_Solv->currentText(), Language);
}

void TFormSolvate::SetLanguage()
{
    if (!SetTexts(Language))
        return;
    // The index is the same method in both languages. Clearing and refilling would otherwise
    // select the first item, so it is kept and put back, -1 included.
    const int i = CB_Method->currentIndex();
    CB_Method->clear();
    CB_Method->addItems(SolvateMethodNames(Language));
    CB_Method->setCurrentIndex(i);
}

// The button captions are not touched here and stay as the constructor made them.
bool TFormSolvate::SetTexts(int language)
{
    if (language != LanguageRussian && language != LanguageEnglish)
        return false;
    setWindowTitle(TextFor("Создание записи о растворе", "Creating a solution record", language));
    Label1->setText(TextFor("Вещество", "Solute", language));
    Label2->setText(TextFor("Растворитель", "Solvent", language));
    Label3->setText(TextFor("Способ выражения концентрации", "Concentration representation", language));
    LabelDensity1->setText(TextFor("Плотность раствора", "Solution density", language));
    LabelDensity2->setText(TextFor("г/см", "g/cm", language));
    LabelEq->setText(TextFor("Эквивалентов на моль", "Number of equivalents in mole", language));
    PlaceUnitExponent();
    return true;
}

// Needs the current text and position of LabelDensity2, so it is called after either changes: from
// SetTexts and from LayOut.
void TFormSolvate::PlaceUnitExponent()
{
    // The exponent follows the unit's text of the current language and
    // stands 5 pixels higher than it.
    const QFontMetrics fm(LabelDensity2->font());
    LabelDensity3->move(LabelDensity2->x() + fm.horizontalAdvance(LabelDensity2->text()), LabelDensity2->y() - 5);
}

void TFormSolvate::FormActivate()
{
    setFont(ToQFont(MainFont));
    LayOut();
}

// FormActivate comes before the centring, because the new font can change the window's size.
void TFormSolvate::showEvent(QShowEvent *event)
{
    FormActivate();
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

void TFormSolvate::HelpBtnClick()
{
    InvokeHelp(HelpContextFor(HelpSolutionWizard, Language));
}

// Escape and the close button reach this through QDialog, so they end with mrCancel like the
// Cancel button.
void TFormSolvate::reject()
{
    done(mrCancel);
}

} // namespace vx
