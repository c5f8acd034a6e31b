#pragma once
// A data-aware line edit: shows a field of a table's current record, follows
// the record and writes of the field, puts the table into edit mode when
// the user types, and writes the typed text into the field when it is left
// or the record is posted.  Count fields show in the count format.

#include "platform/table.h"
#include <QLineEdit>

#include <QPointer>

namespace vx {

class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);

    void SetDataSource(Table *table);
    Table *DataSource() const { return m_table; }
    void SetDataField(const QString &field);
    QString DataField() const { return m_field; }
    // Counts (K1..K8): zero shows empty, at most four decimals.
    void SetCountFormat(bool on) { m_countFormat = on; }

    // The user changed the text since the record was last shown.
    bool Modified() const { return m_modified; }
    // Writes a pending text into the field; raises the table's conversion
    // error when the text does not fit the field (the text then stays).
    void UpdateRecord();
    // Shows the field's value again, dropping a pending text.
    void ShowField();
    // The non-zero count of the field this edit shows; false when the field
    // is blank or 0 (the edit is empty then) or no count is shown.
    bool StoredCount(double &count) const;

Q_SIGNALS:
    void doubleClicked();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void userEdited();
    QPointer<Table> m_table;
    QString m_field;
    bool m_countFormat = false;
    bool m_modified = false;
    bool m_writing = false;
};

} // namespace vx
