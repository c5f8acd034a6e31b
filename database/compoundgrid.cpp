/*
 * Keeps a one-column list of records in step with a table's cursor and draws it. The model holds
 * the row ids in order, plus one extra row while a record is being inserted. The table's signals
 * drive it: stateChanged opens and closes the extra row, afterPost moves a record to its place,
 * afterDelete takes a row out, and currentChanged repaints the old and the new cursor row. Rows
 * are added, removed and moved with m_restructuring set. The view brings its selection back to the
 * table's record after mouse and key events, and the delegate carries edited text to setData.
 */
#include "database/compoundgrid.h"

#include "controls/chemtext.h"
#include "engine/schema.h"
#include "platform/table.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <cmath>

namespace vx {

TCompoundGridModel::TCompoundGridModel(Table *table, QObject *parent) : QAbstractTableModel(parent), m_table(table)
{
    connect(table, &Table::beforePost, this, &TCompoundGridModel::beforePost);
    connect(table, &Table::afterPost, this, &TCompoundGridModel::afterPost);
    connect(table, &Table::afterDelete, this, &TCompoundGridModel::afterDelete);
    connect(table, &Table::stateChanged, this, &TCompoundGridModel::stateChanged);
    connect(table, &Table::recordChanged, this, &TCompoundGridModel::currentChanged);
    // The cursor row shows the live field, so a write to the record from another control has to
    // repaint it.
    connect(table, &Table::fieldChanged, this, [this](int) { currentChanged(); });
    Reload();
}

// Rebuilds the list from the table; a closed table gives an empty one. The cached names go too, so
// each is read again when its row is next shown.
void TCompoundGridModel::Reload()
{
    QScopedValueRollback<bool> moving(m_restructuring, true);
    beginResetModel();
    m_ids = m_table->Active() ? m_table->RowIdsInOrder() : QVector<qint64>();
    m_names.clear();
    m_rowOfIdFor = -1;
    m_insertRow = -1;
    m_postedInsert = false;
    if (m_table->Active() && m_table->state() == Table::State::Insert) {
        const int at = int(m_ids.indexOf(m_table->RowId()));
        // The extra row stands before the record the insert began on: if that record is at row 3,
        // the new row is 3 and the record shows at row 4. A record that is not listed puts the new
        // row at the top.
        m_insertRow = at < 0 ? 0 : at;
        m_idAtInsert = m_table->RowId();
    }
    // The old row number means nothing in the new list, so nothing is marked as shown until the
    // reset is over.
    m_shownCurrent = -1;
    endResetModel();
    m_shownCurrent = CurrentRow();
}

int TCompoundGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size()) + (m_insertRow >= 0 ? 1 : 0);
}

int TCompoundGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

// The extra row has no entry in m_ids, so rows below it are one ahead of their index. With ids 7,
// 9, 12 and the insert row at 1, rows 0 to 3 give 7, 0, 9, 12 and row 4 gives -1.
qint64 TCompoundGridModel::RowIdAt(int row) const
{
    if (m_insertRow >= 0) {
        if (row == m_insertRow)
            return 0;
        if (row > m_insertRow)
            --row;
    }
    return row >= 0 && row < m_ids.size() ? m_ids[row] : -1;
}

int TCompoundGridModel::CurrentRow() const
{
    if (!m_table->Active())
        return -1;
    if (m_insertRow >= 0)
        return m_insertRow;
    // Asked for every shown cell: the row of the last record asked for is kept.
    const qint64 id = m_table->RowId();
    // indexOf walks the list, so its answer is kept per id. It holds only while m_ids stays the
    // same: code that changes m_ids has to set m_rowOfIdFor back to -1.
    if (id != m_rowOfIdFor) {
        m_rowOfIdFor = id;
        m_rowOfId = int(m_ids.indexOf(id));
    }
    return m_rowOfId;
}

// The cursor row reads the live field; other rows come from m_names, which is filled by one
// ValueAt per record when its row is first shown.
QVariant TCompoundGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const qint64 id = RowIdAt(index.row());
    if (id < 0)
        return {};
    // The current record shows what is being typed into it.
    if (index.row() == CurrentRow())
        return m_table->FieldByName(OurDB::Name).AsString();
    auto it = m_names.constFind(id);
    if (it == m_names.constEnd()) {
        // Keeps the cache bounded on a long scroll: it is emptied whole and fills again from the
        // rows being shown.
        if (m_names.size() > 4096)
            m_names.clear();
        QString name;
        try {
            name = m_table->ValueAt(id, OurDB::Name).toString();
        } catch (const DatabaseError &) {
            // Asked while painting: the row shows empty until the next read.
            return {};
        }
        it = m_names.insert(id, name);
    }
    return *it;
}

// Writes to the cursor row only, since the table edits its current record. An unchanged text
// returns true before Edit is called, so opening a cell and leaving it does not put the table into
// edit mode. The change stays in the record; nothing is posted here.
bool TCompoundGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.row() != CurrentRow())
        return false;
    Field &name = m_table->FieldByName(OurDB::Name);
    const QString text = value.toString();
    if (text == name.AsString())
        return true;
    try {
        if (m_table->state() == Table::State::Browse)
            m_table->Edit();
        name.setAsString(text);
    } catch (const DatabaseError &e) {
        Q_EMIT databaseError(e.message());
        return false;
    }
    return true;
}

Qt::ItemFlags TCompoundGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TCompoundGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section == 0 ? m_title : QVariant();
    if (section != CurrentRow())
        return QString();
    switch (m_table->state()) {
    case Table::State::Insert: return QStringLiteral("*");
    case Table::State::Edit: return QStringLiteral("I");
    default: return QStringLiteral("\u25B6");
    }
}

void TCompoundGridModel::SetTitle(const QString &title)
{
    m_title = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
}

// Notes whether the coming post stores an insert, because by afterPost the table may have left
// that state.
void TCompoundGridModel::beforePost()
{
    // The stored name was noted when the edit began: no read inside the post.
    m_postWasInsert = m_table->state() == Table::State::Insert;
}

// The record is already stored here. A failed query for its place is therefore reported by signal
// and not thrown into the post.
void TCompoundGridModel::afterPost()
{
    try {
        PlaceAfterPost();
    } catch (const DatabaseError &e) {
        Q_EMIT databaseError(e.message());
    }
}

// Picks the cheapest way to bring the list up to date. A posted extra row is moved to its place;
// another insert or a changed name goes through PlaceRecord; an edit that left the name alone,
// such as one of the composition, needs only a repaint.
void TCompoundGridModel::PlaceAfterPost()
{
    const qint64 id = m_table->RowId();
    m_names.remove(id);
    if (m_postedInsert) {
        PlacePostedInsert(id);
        currentChanged();
        return;
    }
    const QString now = m_table->FieldByName(OurDB::Name).AsString();
    if (m_postWasInsert || now != m_nameBefore)
        // The record may stand elsewhere in name order now.
        PlaceRecord(id);
    currentChanged();
}

// Turns the extra row into the row of the stored record, whose id is not in m_ids yet. If its
// place cannot be found, the extra row is removed so that the model is not left with a row that
// stands for nothing.
void TCompoundGridModel::PlacePostedInsert(qint64 id)
{
    const int row = m_insertRow;
    QScopedValueRollback<bool> moving(m_restructuring, true);
    m_rowOfIdFor = -1;
    const auto dropRow = [this, row] {
        beginRemoveRows({}, row, row);
        m_insertRow = -1;
        m_postedInsert = false;
        endRemoveRows();
        m_shownCurrent = -1;
    };
    qint64 next = -1;
    try {
        next = m_table->RowIdAfter(id);
    } catch (const DatabaseError &) {
        dropRow();
        throw;
    }
    // A follower of 0 means that the record comes last: with 5 ids listed it goes to index 5.
    const int to = next == 0 ? int(m_ids.size()) : int(m_ids.indexOf(next));
    // A negative follower means the record has no place in the order, so its row just goes. A
    // follower that m_ids does not know shows that the list is stale, and it is read again.
    if (next < 0 || to < 0) {
        dropRow();
        if (next >= 0)
            Reload();
        return;
    }
    // The row of the new record moves to its place among the others, or
    // stays when it is there already.
    if (to == row) {
        // One id comes in as the extra row goes out, so the row count and the positions stay the
        // same and no row signals are needed.
        m_ids.insert(to, id);
        m_insertRow = -1;
        m_postedInsert = false;
        return;
    }
    // Qt counts the target in rows as they stand before the move, the extra row included. From row
    // 3, index 1 is row 1, but index 5 is shown at row 6, hence the + 1.
    beginMoveRows({}, row, row, {}, to < row ? to : to + 1);
    m_ids.insert(to, id);
    m_insertRow = -1;
    m_postedInsert = false;
    endMoveRows();
}

void TCompoundGridModel::afterDelete()
{
    const qint64 gone = m_table->DeletedRowId();
    m_names.remove(gone);
    const int at = int(m_ids.indexOf(gone));
    if (at >= 0) {
        // An open extra row pushes down the records at and after its place: with it at row 2,
        // index 4 is shown at row 5 while index 1 stays at row 1.
        const int row = at >= m_insertRow && m_insertRow >= 0 ? at + 1 : at;
        QScopedValueRollback<bool> moving(m_restructuring, true);
        beginRemoveRows({}, row, row);
        m_ids.remove(at);
        m_rowOfIdFor = -1;
        endRemoveRows();
    }
    m_shownCurrent = -1;
    currentChanged();
}

// Uses indexes in m_ids directly as row numbers, which holds only while no extra row is open.
void TCompoundGridModel::PlaceRecord(qint64 id)
{
    // Where the record stands in index order: before the record that
    // follows it there (one indexed query, not a read of every row id).
    const qint64 next = m_table->RowIdAfter(id);
    const int from = int(m_ids.indexOf(id));
    if (next < 0) {
        if (from >= 0) {
            QScopedValueRollback<bool> moving(m_restructuring, true);
            beginRemoveRows({}, from, from);
            m_ids.remove(from);
            m_rowOfIdFor = -1;
            endRemoveRows();
        }
        return;
    }
    // Place among the other records, as if this one were not listed.
    int to = next == 0 ? int(m_ids.size()) : int(m_ids.indexOf(next));
    if (to < 0) {
        // The order changed behind the grid's back: read it again.
        Reload();
        return;
    }
    QScopedValueRollback<bool> moving(m_restructuring, true);
    m_rowOfIdFor = -1;
    if (from < 0) {
        beginInsertRows({}, to, to);
        m_ids.insert(to, id);
        endInsertRows();
        return;
    }
    // At from + 1 the follower is already the next row, so the record stands right. Qt also
    // refuses a move of a row onto its own place.
    if (to == from || to == from + 1)
        return;
    // beginMoveRows takes the row before which the record goes.
    beginMoveRows({}, from, from, {}, to);
    // The removal shifts later entries down by one. Moving A before D in A, B, C, D has to = 3;
    // once A is out it is inserted at 2, which gives B, C, A, D.
    m_ids.remove(from);
    m_ids.insert(to > from ? to - 1 : to, id);
    endMoveRows();
}

// Opens the extra row when an insert begins and decides its fate when the insert ends. The row id
// tells the two endings apart: a cancelled insert is back on m_idAtInsert, while a post stands on
// a new id and leaves the row for afterPost to place.
void TCompoundGridModel::stateChanged()
{
    // Entering edit mode the fields still hold the stored record.
    if (m_table->Active() && m_table->state() == Table::State::Edit)
        m_nameBefore = m_table->FieldByName(OurDB::Name).AsString();
    const bool inserting = m_table->Active() && m_table->state() == Table::State::Insert;
    if (inserting && m_postedInsert) {
        // A posted record whose post was never told: its row goes, the next
        // read of the order brings it.
        QScopedValueRollback<bool> moving(m_restructuring, true);
        beginRemoveRows({}, m_insertRow, m_insertRow);
        m_insertRow = -1;
        m_postedInsert = false;
        endRemoveRows();
    }
    if (inserting && m_insertRow < 0) {
        const int at = int(m_ids.indexOf(m_table->RowId()));
        const int row = at < 0 ? 0 : at;
        QScopedValueRollback<bool> moving(m_restructuring, true);
        // rowCount includes the extra row through m_insertRow, so that field has to change between
        // the begin and end calls.
        beginInsertRows({}, row, row);
        m_insertRow = row;
        m_idAtInsert = m_table->RowId();
        m_postedInsert = false;
        endInsertRows();
        m_shownCurrent = row;
    } else if (!inserting && m_insertRow >= 0 && !m_postedInsert) {
        // A posted record stands on a new id: its row stays until the post
        // is told, which moves it to its place in one step.
        if (m_table->Active() && m_table->RowId() != 0 && m_table->RowId() != m_idAtInsert) {
            m_postedInsert = true;
            currentChanged();
            return;
        }
        // Dropped.
        const int row = m_insertRow;
        QScopedValueRollback<bool> moving(m_restructuring, true);
        beginRemoveRows({}, row, row);
        m_insertRow = -1;
        endRemoveRows();
        m_shownCurrent = -1;
    }
    currentChanged();
}

// Both the cell and its header are repainted, since the live text and the indicator depend on the
// cursor. The check against rowCount skips a remembered row that a shorter list no longer has.
void TCompoundGridModel::currentChanged()
{
    const int row = CurrentRow();
    if (m_shownCurrent >= 0 && m_shownCurrent != row && m_shownCurrent < rowCount()) {
        Q_EMIT dataChanged(index(m_shownCurrent, 0), index(m_shownCurrent, 0));
        Q_EMIT headerDataChanged(Qt::Vertical, m_shownCurrent, m_shownCurrent);
    }
    m_shownCurrent = row;
    if (row >= 0) {
        Q_EMIT dataChanged(index(row, 0), index(row, 0));
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
    }
}

// Paints background and text itself instead of calling the base, which would draw the name as
// plain text. The saved painter state keeps pen, brush and font from leaking into the next cell.
void TChemTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    const QPalette::ColorGroup group = opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    painter->setBrush(opt.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(Qt::NoPen);
    painter->drawRect(opt.rect);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    const QRectF r = opt.rect.adjusted(2, 1, -2, 0);
    DrawChemText(*painter, r, index.data(Qt::DisplayRole).toString(), true);
    painter->restore();
}

QWidget *TChemTextDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
    // The same limit of 80 characters that the new-compound window sets on its name edit.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setMaxLength(80);
    return w;
}

bool TChemTextDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // The commit has to come before the close, while the editor still holds its text.
            // NoHint keeps the view from opening another cell.
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        // Tab from the cell editor leaves the grid as Tab from the grid does,
        // with the typed name in the record; it never opens the next row.
        if (editor && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
            // The grid makes itself the delegate's parent, which is how it is found here; under
            // another parent Tab only closes the editor.
            auto *grid = qobject_cast<TDBGrid *>(parent());
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (grid)
                grid->LeaveByTab(key == Qt::Key_Tab);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new TChemTextDelegate(this));
    // Tab leaves the grid along the window's tab order; the arrow keys move
    // between the records.
    setTabKeyNavigation(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A larger minimum from the style would otherwise override the height that FitRows sets.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setFixedWidth(16);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setShowGrid(true);
    setWordWrap(false);
    FitRows();
}

void TDBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PolishRequest)
        FitRows();
}

// The height is rounded up so that no part of a line is cut: a text height of 17.2 gives rows of
// 18 + 4 = 22.
void TDBGrid::FitRows()
{
    // One line of chemical text, its lowered indices included, and a margin.
    verticalHeader()->setDefaultSectionSize(int(std::ceil(ChemTextHeight(font(), this))) + 4);
}

// Looks for the editor at the current cell first, then takes a focused direct child of the
// viewport, where Qt puts cell editors. The text goes through the delegate to setData; the editor
// is not closed.
void TDBGrid::CommitEditor()
{
    const QModelIndex at = currentIndex();
    if (!at.isValid())
        return;
    if (QWidget *editor = indexWidget(at))
        commitData(editor);
    else if (QWidget *focus = QApplication::focusWidget(); focus && focus->parentWidget() == viewport())
        commitData(focus);
}

void TDBGrid::ShowCursorRow()
{
    auto *m = qobject_cast<TCompoundGridModel *>(model());
    if (!m)
        return;
    const int row = m->CurrentRow();
    if (row < 0)
        return;
    const QModelIndex at = m->index(row, 0);
    QItemSelectionModel *sel = selectionModel();
    // The current cell can be right while the highlight is not, for example after a Ctrl+click
    // that deselects the row; then only the selection is set again.
    if (currentIndex() != at)
        sel->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else if (sel->selectedRows() != QModelIndexList{at})
        sel->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
}

void TDBGrid::LeaveByTab(bool forward)
{
    // The search for the next control starts from the focused widget, so the focus goes from the
    // cell editor to the grid first.
    setFocus(Qt::TabFocusReason);
    focusNextPrevChild(forward);
}

void TDBGrid::KeepRowAt(int row, int y)
{
    if (row < 0)
        return;
    const int off = rowViewportPosition(row) - y;
    if (off == 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    // The scroll bar counts rows or pixels depending on the mode. A row at 120 that should stand
    // at 40 is 80 off: with rows 20 high that is 4 steps, or 80 steps by pixel. The minimum of 1
    // avoids a division by zero for a row of no height.
    const int step = verticalScrollMode() == QAbstractItemView::ScrollPerItem ? std::max(1, rowHeight(row)) : 1;
    bar->setValue(bar->value() + off / step);
}

void TDBGrid::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    ShowCursorRow();
}

void TDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    ShowCursorRow();
}

void TDBGrid::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    // Only a drag can change the selection; plain hovering must not scroll the grid back to the
    // cursor row.
    if (event->buttons() != Qt::NoButton)
        ShowCursorRow();
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    // Taken before the base class sees the key, and only announced: the delete itself is left to
    // whoever is connected.
    if (event->key() == Qt::Key_Delete && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        event->accept();
        Q_EMIT DeleteRequested();
        return;
    }
    QTableView::keyPressEvent(event);
    ShowCursorRow();
}

} // namespace vx
