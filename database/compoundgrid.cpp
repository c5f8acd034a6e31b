#include "database/compoundgrid.h"

#include "controls/chemtext.h"
#include "platform/table.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

namespace vx {

namespace {
const QString NameField = QStringLiteral("Name");
}

TCompoundGridModel::TCompoundGridModel(Table *table, QObject *parent) : QAbstractTableModel(parent), m_table(table)
{
    connect(table, &Table::beforePost, this, &TCompoundGridModel::beforePost);
    connect(table, &Table::afterPost, this, &TCompoundGridModel::afterPost);
    connect(table, &Table::afterDelete, this, &TCompoundGridModel::Reload);
    connect(table, &Table::stateChanged, this, &TCompoundGridModel::stateChanged);
    connect(table, &Table::recordChanged, this, &TCompoundGridModel::currentChanged);
    connect(table, &Table::fieldChanged, this, [this](int) { currentChanged(); });
    Reload();
}

void TCompoundGridModel::Reload()
{
    beginResetModel();
    m_ids = m_table->Active() ? m_table->RowIdsInOrder() : QVector<qint64>();
    m_names.clear();
    m_rowOfIdFor = -1;
    m_insertRow = -1;
    if (m_table->Active() && m_table->state() == Table::State::Insert) {
        const int at = int(m_ids.indexOf(m_table->RowId()));
        m_insertRow = at < 0 ? 0 : at;
    }
    m_shownCurrent = -1;
    endResetModel();
    m_shownCurrent = CurrentRow();
}

int TCompoundGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size()) + (m_insertRow >= 0 ? 1 : 0);
}

int TCompoundGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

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
    if (id != m_rowOfIdFor) {
        m_rowOfIdFor = id;
        m_rowOfId = int(m_ids.indexOf(id));
    }
    return m_rowOfId;
}

QVariant TCompoundGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const qint64 id = RowIdAt(index.row());
    if (id < 0)
        return {};
    // The current record shows what is being typed into it.
    if (index.row() == CurrentRow())
        return m_table->FieldByName(NameField).AsString();
    auto it = m_names.constFind(id);
    if (it == m_names.constEnd()) {
        if (m_names.size() > 4096)
            m_names.clear();
        it = m_names.insert(id, m_table->ValueAt(id, NameField).toString());
    }
    return *it;
}

bool TCompoundGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.row() != CurrentRow())
        return false;
    Field &name = m_table->FieldByName(NameField);
    const QString text = value.toString();
    if (text == name.AsString())
        return true;
    if (m_table->state() == Table::State::Browse)
        m_table->Edit();
    name.setAsString(text);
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

void TCompoundGridModel::beforePost()
{
    m_postWasInsert = m_table->state() == Table::State::Insert;
    m_nameBefore = m_postWasInsert ? QString() : m_table->ValueAt(m_table->RowId(), NameField).toString();
}

void TCompoundGridModel::afterPost()
{
    const QString now = m_table->FieldByName(NameField).AsString();
    if (m_postWasInsert || now != m_nameBefore) {
        // The record may stand elsewhere in name order now.
        Reload();
        return;
    }
    m_names.remove(m_table->RowId());
    currentChanged();
}

void TCompoundGridModel::stateChanged()
{
    const bool inserting = m_table->Active() && m_table->state() == Table::State::Insert;
    if (inserting && m_insertRow < 0) {
        const int at = int(m_ids.indexOf(m_table->RowId()));
        const int row = at < 0 ? 0 : at;
        beginInsertRows({}, row, row);
        m_insertRow = row;
        endInsertRows();
        m_shownCurrent = row;
    } else if (!inserting && m_insertRow >= 0) {
        // The new record was posted (its place comes with the next read of
        // the order) or dropped.
        const int row = m_insertRow;
        beginRemoveRows({}, row, row);
        m_insertRow = -1;
        endRemoveRows();
        m_shownCurrent = -1;
    }
    currentChanged();
}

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
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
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
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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

void TDBGrid::FitRows()
{
    // One line of chemical text, its lowered indices included, and a margin.
    verticalHeader()->setDefaultSectionSize(int(std::ceil(ChemTextHeight(font(), this))) + 4);
}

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
    if (currentIndex() != at)
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
}

} // namespace vx
