#pragma once
// The compound grid of the database window: a model over OUR.DB that knows
// the order of the records (their row ids, read in one query) and reads a
// name only when a row is shown, a view whose current row is the table's
// cursor, names drawn as chemical text, and the record indicator.

#include <QAbstractTableModel>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>

namespace vx {

class Table;

class TCompoundGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TCompoundGridModel(Table *table, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetTitle(const QString &title);
    // Reads the order of the records again.
    void Reload();
    // The row that shows the table's current record (-1 when none).
    int CurrentRow() const;
    // The record shown in `row`; 0 for the row of a record being inserted.
    qint64 RowIdAt(int row) const;
    // The records in the order the grid lists them (the row of a record
    // being inserted left out).
    const QVector<qint64> &RowIds() const { return m_ids; }
    // True while rows are added, removed or moved: a current-row change the
    // view reports then is the grid following its rows, not a user's choice.
    bool Restructuring() const { return m_restructuring; }

Q_SIGNALS:
    // A read or write of the table that the grid made on its own failed.
    void databaseError(const QString &message);

private:
    void beforePost();
    void afterPost();
    void PlaceAfterPost();
    void afterDelete();
    // Puts the stored record `id` at its place in index order (adds it when
    // it is not listed, drops it when it is gone).
    void PlaceRecord(qint64 id);
    // Moves the row of a record just inserted and posted to its place.
    void PlacePostedInsert(qint64 id);
    void stateChanged();
    void currentChanged();
    Table *m_table;
    QVector<qint64> m_ids;
    mutable QHash<qint64, QString> m_names;
    int m_insertRow = -1;
    QString m_title;
    QString m_nameBefore;
    bool m_postWasInsert = false;
    bool m_restructuring = false;
    // The record current when the insert began; a post gives the new record
    // another id.
    qint64 m_idAtInsert = 0;
    // The insert row holds a posted record until the post is told.
    bool m_postedInsert = false;
    int m_shownCurrent = -1;
    mutable qint64 m_rowOfIdFor = -1;
    mutable int m_rowOfId = -1;
};

// Draws a name as chemical text on the cell's background.
class TChemTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // Enter ends the cell edit with its text in the record and goes no
    // further: the dialog around the grid never sees it as its own Enter.
    bool eventFilter(QObject *object, QEvent *event) override;
};

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);
    // The text of an open cell editor goes into the record.
    void CommitEditor();
    // The row of the table's cursor becomes the current and the only
    // highlighted row (no move of the table).
    void ShowCursorRow();
    // Scrolls so that `row` stands `y` pixels from the top of the viewport,
    // as far as the scroll range allows.
    void KeepRowAt(int row, int y);
    // The focus goes to the next (or previous) control of the window's tab
    // order.
    void LeaveByTab(bool forward);

Q_SIGNALS:
    // Ctrl+Shift+Del: the grid's own delete of the current record.
    void DeleteRequested();

protected:
    void changeEvent(QEvent *event) override;
    // Whatever the view does with a click or a key, the highlight ends on
    // the table's current record.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FitRows();
};

} // namespace vx
