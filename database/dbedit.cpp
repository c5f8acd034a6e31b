/*
 * Ties a line edit to one field of a table. ShowField brings the value in when the record or the
 * field changes, and UpdateRecord takes the text back when the focus leaves or a caller asks.
 * m_modified marks typing that is not written yet: userEdited sets it, ShowField clears it, and
 * UpdateRecord does nothing without it.
 */
#include "database/dbedit.h"

#include "database/compositionmath.h"
#include "platform/table.h"

#include <QScopedValueRollback>
#include <cmath>

namespace vx {

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent)
{
    // textEdited is not sent for setText, so showing a record never counts as typing.
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::userEdited);
}

void TDBEdit::SetDataSource(Table *table)
{
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    if (table) {
        connect(table, &Table::recordChanged, this, &TDBEdit::ShowField);
        connect(table, &Table::fieldChanged, this, [this](int index) {
            // The edit's own write is skipped here, because UpdateRecord shows the field itself
            // once the write is done.
            if (!m_writing && m_table && index < m_table->Fields().size()
                && m_table->Fields().at(index).name.compare(m_field, Qt::CaseInsensitive) == 0)
                ShowField();
        });
    }
    ShowField();
}

void TDBEdit::SetDataField(const QString &field)
{
    m_field = field;
    ShowField();
}

void TDBEdit::ShowField()
{
    m_modified = false;
    QString text;
    if (m_table && m_table->Active() && !m_field.isEmpty()) {
        const Field &f = m_table->FieldByName(m_field);
        text = m_countFormat ? (f.IsNull() ? QString() : CountEditText(f.AsFloat())) : f.AsString();
    }
    if (text != this->text()) {
        setText(text);
        // A text longer than the edit shows its start, where a small count's
        // leading zeros are.
        setCursorPosition(0);
    }
}

// On false, count is left as it was; a value that is not finite is treated as no count.
bool TDBEdit::StoredCount(double &count) const
{
    if (!m_countFormat || !m_table || !m_table->Active() || m_field.isEmpty())
        return false;
    const Field &f = m_table->FieldByName(m_field);
    if (f.IsNull() || f.AsFloat() == 0 || !std::isfinite(f.AsFloat()))
        return false;
    count = f.AsFloat();
    return true;
}

void TDBEdit::userEdited()
{
    m_modified = true;
    if (!m_table || !m_table->Active())
        return;
    const Table::State st = m_table->state();
    if (st != Table::State::Edit && st != Table::State::Insert) {
        // Edit keeps what the user typed: the record's own values stay.
        const QString typed = text();
        const int cursor = cursorPosition();
        m_table->Edit();
        if (text() != typed) {
            setText(typed);
            setCursorPosition(cursor);
        }
        // Edit may have led to ShowField, which clears the flag; UpdateRecord would then pass over
        // the typed text.
        m_modified = true;
    }
}

// If setAsString throws, ShowField is not reached: the text and m_modified stay for another try,
// and m_writing is restored.
void TDBEdit::UpdateRecord()
{
    if (!m_modified || !m_table || !m_table->Active() || m_field.isEmpty())
        return;
    const Table::State st = m_table->state();
    if (st != Table::State::Edit && st != Table::State::Insert)
        m_table->Edit();
    {
        QScopedValueRollback<bool> writing(m_writing, true);
        m_table->FieldByName(m_field).setAsString(text());
    }
    // The stored value shows in the field's format.
    ShowField();
}

// Exceptions must not leave a Qt event handler, so a refused text ends here.
void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    try {
        UpdateRecord();
    } catch (...) {
        // The text stays for correction; the post reports it.
    }
}

void TDBEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    Q_EMIT doubleClicked();
}

} // namespace vx
