#include "database/basedlg.h"

#include "controls/dbmendedit.h"
#include "controls/fontconvert.h"
#include "database/compoundgrid.h"
#include "database/dbedit.h"
#include "engine/fonts.h"
#include "engine/helpcontext.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/screencenter.h"
#include "platform/table.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

namespace vx {

TBaseDlg *BaseDlg = nullptr;

TBaseDlg::TBaseDlg(QWidget *parent) : TCompositionEditor(0, parent)
{
    // The instance is known while the window is being built.
    BaseDlg = this;
    setObjectName(QStringLiteral("BaseDlg"));
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setProperty("helpContext", HelpDatabase);
    QFont title(SubstituteFontFamily(QStringLiteral("System")));
    title.setPixelSize(13);
    DBGrid1->horizontalHeader()->setFont(title);
    Bevel1 = MakeBevel();
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    InsBtn = MakeButton("InsBtn", QString());
    DelBtn = MakeButton("DelBtn", QString());
    connect(OKBtn, &QPushButton::clicked, this, &TBaseDlg::OKBtnClick);
    connect(InsBtn, &QPushButton::clicked, this, [this] { Guarded([this] { InsBtnClick(); }); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { Guarded([this] { DelBtnClick(); }); });

    const QFontMetrics fm(font());
    const int row = std::max(24, fm.height() + 10);
    setFixedWidth(604);
    DBGrid1->setGeometry(4, 4, 596, 180);
    Bevel1->move(4, DBGrid1->y() + DBGrid1->height() + 6);
    Label1->setGeometry(8, Bevel1->y() + 4, 588, row);
    LayOutEditor(10, Label1->y() + row + 2);
    Bevel1->resize(596, MassEdit->y() + MassEdit->height() + 4 - Bevel1->y());
    const int buttonsTop = Bevel1->y() + Bevel1->height() + 10;
    int x = 8;
    for (QPushButton *b : {OKBtn, CancelBtn, HelpBtn, InsBtn, DelBtn}) {
        b->setGeometry(x, buttonsTop, 110, row + 4);
        x += 118;
    }
    // The grid takes what the designed height leaves over; everything under
    // it moves down by as much.
    const int needed = buttonsTop + row + 12;
    setFixedHeight(std::max(413, needed));
    const int shift = height() - needed;
    DBGrid1->resize(596, DBGrid1->height() + shift);
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != DBGrid1)
            w->move(w->x(), w->y() + shift);

    SetTabOrder(DBGrid1, {OKBtn, CancelBtn, HelpBtn, InsBtn, DelBtn, BitBtn1, BitBtn3, BitBtn2, MassEdit});

    try {
        OpenTables();
    } catch (...) {
        // A window that could not be built is no instance.
        BaseDlg = nullptr;
        throw;
    }
    connect(Table1, &Table::beforePost, this, &TBaseDlg::DataSource1UpdateData);
    GridModel = new TCompoundGridModel(Table1, this);
    DBGrid1->setModel(GridModel);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TBaseDlg::GridRowChosen);
    // Whatever moves the table or changes the rows (the order read again
    // after a post, a new or dropped record) puts the grid's current row
    // back on the table's cursor.
    connect(GridModel, &QAbstractItemModel::modelReset, this, &TBaseDlg::FollowCursor);
    connect(GridModel, &QAbstractItemModel::rowsInserted, this, &TBaseDlg::FollowCursor);
    connect(GridModel, &QAbstractItemModel::rowsRemoved, this, &TBaseDlg::FollowCursor);
    connect(GridModel, &QAbstractItemModel::rowsMoved, this, &TBaseDlg::FollowCursor);
    connect(GridModel, &TCompoundGridModel::databaseError, this,
            [this](const QString &message) { ShowDatabaseError(DatabaseError(message)); });
    connect(DBGrid1, &TDBGrid::DeleteRequested, this, [this] { Guarded([this] { DelBtnClick(); }); });
    connect(Table1, &Table::recordChanged, this, &TBaseDlg::FollowCursor);
    FollowCursor();
    qApp->installEventFilter(this);
    SetLanguage();
    DBGrid1->setFocus();
}

TBaseDlg::~TBaseDlg()
{
    if (BaseDlg == this)
        BaseDlg = nullptr;
    qApp->removeEventFilter(this);
    disconnect(Table1, nullptr, this, nullptr);
    Table1->Cancel();
    Table1->Close();
    TM->Close();
}

void TBaseDlg::FollowCursor()
{
    QScopedValueRollback<bool> syncing(m_syncing, true);
    DBGrid1->ShowCursorRow();
}

void TBaseDlg::GridRowChosen(const QModelIndex &current)
{
    // Rows added, moved or dropped move the view's current row on their
    // own: the grid follows the table then, the table does not follow it.
    if (m_syncing || GridModel->Restructuring() || !current.isValid())
        return;
    const qint64 id = GridModel->RowIdAt(current.row());
    if (id <= 0 || (id == Table1->RowId() && Table1->state() != Table::State::Insert))
        return;
    // Where the chosen row stands on the screen: the post may move rows
    // above it, and the chosen record stays where the user saw it.
    const int shownAt = DBGrid1->rowViewportPosition(current.row());
    try {
        CommitEdits();
        Table1->GotoRowId(id);
    } catch (const DatabaseError &e) {
        // The record that could not be stored stays current, for correction.
        FollowCursor();
        ShowDatabaseError(e);
        return;
    }
    FollowCursor();
    DBGrid1->KeepRowAt(GridModel->CurrentRow(), shownAt);
}

void TBaseDlg::CommitName()
{
    DBGrid1->CommitEditor();
}

void TBaseDlg::DataSource1UpdateData()
{
    // Runs inside the table's post: a refusal goes back through the table
    // to whoever asked for the post, never as an exception through the
    // notice.
    try {
        if (!PrepareRecordForPost())
            DeleteEmptiedRecord();
    } catch (const DatabaseError &e) {
        Table1->RefusePost(e.message());
    }
}

void TBaseDlg::DeleteEmptiedRecord()
{
    const bool stored = Table1->state() == Table::State::Edit;
    const TSlots emptied = RecordSlots();
    try {
        Table1->Delete();
    } catch (const DatabaseError &) {
        // Not deleted: the record stays as the user left it, for another try.
        if (stored && Table1->state() == Table::State::Browse) {
            EnsureEditing();
            Table1->FieldByName(OurDB::Name).setAsString(QString());
            WriteSlots(emptied);
        }
        throw;
    }
}

void TBaseDlg::OKBtnClick()
{
    try {
        CommitEdits();
        const Table::State st = Table1->state();
        if (st == Table::State::Edit || st == Table::State::Insert)
            Table1->Post();
    } catch (const DatabaseError &e) {
        // Nothing is lost: the window stays open on the record.
        ShowDatabaseError(e);
        return;
    }
    done(mrOk);
}

void TBaseDlg::InsBtnClick()
{
    CommitEdits();
    Table1->Insert();
    DBGrid1->setFocus();
}

void TBaseDlg::DelBtnClick()
{
    // Nothing to delete in an empty table.
    if (Table1->state() != Table::State::Insert && Table1->RowId() == 0)
        return;
    if (Language != LanguageRussian && Language != LanguageEnglish)
        return;
    const QString question =
        TextFor("Вы действительно хотите удалить текущую запись?", "Are you sure to delete current record?", Language);
    if (MessageDlg(question, mtConfirmation, mbOKCancel, HelpDatabase, this) == mrOk)
        Table1->Delete();
}

bool TBaseDlg::WizardNeedsNewRecord()
{
    // A stored compound with a composition keeps it: the solution becomes a
    // record of its own.
    return Table1->state() != Table::State::Insert && Table1->RowId() != 0 && !EmptyComp();
}

void TBaseDlg::StartNewRecord()
{
    CommitEdits();
    Table1->Insert();
}

bool TBaseDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            const auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ControlModifier
                && QApplication::mouseButtons() == Qt::NoButton) {
                event->accept();
                return true;
            }
        }
    }
    return TCompositionEditor::eventFilter(watched, event);
}

void TBaseDlg::FormActivate()
{
    setFont(ToQFont(MainFont));
}

void TBaseDlg::showEvent(QShowEvent *event)
{
    FormActivate();
    CenterOnScreen(this);
    TCompositionEditor::showEvent(event);
    DBGrid1->setFocus();
}

void TBaseDlg::SetLanguage()
{
    setWindowTitle(TextFor("База данных о химических соединениях", "Chemical compounds database", Language));
    InsBtn->setToolTip(TextFor("Новая запись БД", "New record", Language));
    DelBtn->setToolTip(TextFor("Удаление текущей записи из БД", "Delete current record", Language));
    InsBtn->setText(TextFor("Вставка", "Insert", Language));
    DelBtn->setText(TextFor("Удалить", "Delete", Language));
    Label1->setText(TextFor(
        "Элементный состав выбранного соединения:", "Current compound concluded following elements:", Language));
    GridModel->SetTitle(TextFor("Название соединения", "Compound name", Language));
    SetEditorLanguage();
}

void ExecuteBaseDlg(QWidget *parent)
{
    auto *dlg = new TBaseDlg(parent);
    dlg->exec();
    delete dlg;
}

} // namespace vx
