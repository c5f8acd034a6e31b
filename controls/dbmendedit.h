#pragma once
// The element edit: shows an element symbol for an atomic-number field of a
// table, normalises the letter case of what is typed, keeps the number of the
// shown symbol, writes it into the field when the user changes the text,
// follows the table's current record, opens the periodic-table picker on a
// double click or from its popup menu, and clears itself from that menu.

#include "platform/table.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace vx {

class TCustomMend : public QLineEdit {
    Q_OBJECT
public:
    using NotifyEvent = std::function<void(TCustomMend *sender)>;

    explicit TCustomMend(QWidget *parent = nullptr);

    // Raised at the end of every change handling, whether the change was
    // typed or brought by a record change, and at the end of the exit
    // handling.  They may raise; the edit stays usable afterwards.
    NotifyEvent OnChangeText;
    NotifyEvent OnExitText;

    // Language of the popup captions and of the picker: 0/1 Russian, 2 English.
    int Language() const { return m_language; }
    void SetLang(int value);
    // The edit must never be editable.
    bool OnlyRead() const { return m_onlyRead; }
    bool GetOnlyRead() const { return m_onlyRead; }
    void SetOnlyRead(bool value);
    // The table whose current record holds the bound field; may be none.
    Table *DataSource() const { return m_dataSource; }
    void SetDB(Table *value);
    // Name of the bound field.
    QString DataField() const { return m_dataField; }
    void SetFField(const QString &value);
    // Atomic number of the shown symbol: positive for an element, 0 for an
    // empty edit, -1 for a symbol of no element.
    int NumElem() const { return m_numElem; }
    // Shows the symbol of `value` as a change of the user's.
    void SetNum(int value);
    // The bound field, or null without a table, an open table or a field
    // name; a name the table does not have raises the table's error.
    Field *GetFieldPtr() const;

    // The handlers; each may raise the table's errors.
    void ChangeEvent();
    void ExitEvent();
    void MyOnPopup();
    void N1Click();
    void N2Click();
    void DblClick();
    // The table moved to another record, or re-read the current one.
    void ChangeDS();

    bool InChange() const { return m_inChange; }
    QMenu *PopupMend() const { return m_popup; }
    QAction *N1() const { return m_n1; }
    QAction *N2() const { return m_n2; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum class Step { Change, Exit };
    void handleText(Step step);
    // Shows the field's number without writing it back.
    void showNumber(int value);
    // Runs a handler for an event of the window system; an error goes to
    // the error box, as no caller is left to take it.
    template <typename F> void guarded(F &&handler);
    bool canModify(const Field *f) const;

    QAction *m_n1 = nullptr;
    QAction *m_n2 = nullptr;
    QMenu *m_popup = nullptr;
    bool m_inChange = false;
    int m_numElem = 0;
    int m_language = 0;
    QPointer<Table> m_dataSource;
    QString m_dataField;
    bool m_onlyRead = false;
    // True while the shown text is brought by the record, not by the user.
    bool m_showingRecord = false;
    // The user changed the text since the record was last shown.
    bool m_userChanged = false;
    QMetaObject::Connection m_dataLink;
    QMetaObject::Connection m_fieldLink;
};

// The element edit the compound windows place, bound to N1..N8.
class TDBMendEdit : public TCustomMend {
    Q_OBJECT
public:
    explicit TDBMendEdit(QWidget *parent = nullptr) : TCustomMend(parent) {}
};

} // namespace vx
