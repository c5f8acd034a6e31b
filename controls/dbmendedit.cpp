#include "controls/dbmendedit.h"

#include "controls/mendform.h"
#include "engine/mendun.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/table.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <exception>

namespace vx {

namespace {

// Small ASCII letters, then the first one a capital: CL -> Cl, cu -> Cu.
QString normalised(const QString &text)
{
    QString s = text;
    for (QChar &c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    if (!s.isEmpty() && s[0] >= QLatin1Char('a') && s[0] <= QLatin1Char('z'))
        s[0] = QChar(s[0].unicode() - ('a' - 'A'));
    return s;
}

} // namespace

template <typename F> void TCustomMend::guarded(F &&handler)
{
    try {
        handler();
    } catch (const DatabaseError &e) {
        MessageDlg(e.message(), mtError, mbOK, 0, this);
    } catch (const std::exception &e) {
        MessageDlg(QString::fromLocal8Bit(e.what()), mtError, mbOK, 0, this);
    }
}

TCustomMend::TCustomMend(QWidget *parent) : QLineEdit(parent)
{
    m_inChange = true;
    m_language = 0;
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMend"));
    m_n1 = m_popup->addAction(QStringLiteral("Выбрать из таблицы            "));
    m_n1->setObjectName(QStringLiteral("N1"));
    m_n2 = m_popup->addAction(QStringLiteral("Очистить поле                 "));
    m_n2->setObjectName(QStringLiteral("N2"));
    connect(m_popup, &QMenu::aboutToShow, this, [this] { MyOnPopup(); });
    connect(m_n1, &QAction::triggered, this, [this] { guarded([this] { N1Click(); }); });
    connect(m_n2, &QAction::triggered, this, [this] { guarded([this] { N2Click(); }); });
    connect(this, &QLineEdit::textChanged, this, [this] { guarded([this] { ChangeEvent(); }); });
    m_inChange = false;
}

void TCustomMend::SetLang(int value)
{
    // 0, before any language is set, shows Russian; an unknown number keeps
    // the texts as they are.
    if (value != m_language && value >= 0 && value <= LanguageEnglish) {
        m_n1->setText(TextFor("Выбрать из таблицы", "Choice from Table", value));
        m_n2->setText(TextFor("Очистить поле", "Clear the field", value));
    }
    m_language = value;
}

bool TCustomMend::canModify(const Field *f) const
{
    return f && m_dataSource && m_dataSource->Active() && !m_dataSource->ReadOnly();
}

void TCustomMend::SetOnlyRead(bool value)
{
    m_onlyRead = value;
    const Field *f = GetFieldPtr();
    setReadOnly(value || (f && !canModify(f)));
}

Field *TCustomMend::GetFieldPtr() const
{
    if (!m_dataSource || !m_dataSource->Active() || m_dataField.isEmpty())
        return nullptr;
    return &m_dataSource->FieldByName(m_dataField);
}

void TCustomMend::SetNum(int value)
{
    setText(ElementSymbol(value));
    m_numElem = ElementNumber(text());
}

void TCustomMend::showNumber(int value)
{
    // Showing what the record holds is no change of the user's: a number
    // without a symbol shows "--" and stays in the field as it is.
    QScopedValueRollback<bool> showing(m_showingRecord, true);
    SetNum(value);
    m_userChanged = false;
}

void TCustomMend::SetFField(const QString &value)
{
    m_dataField = value;
    SetOnlyRead(m_onlyRead);
    if (const Field *f = GetFieldPtr()) {
        const int n = f->AsInteger();
        if (n != m_numElem)
            showNumber(n);
    }
}

void TCustomMend::SetDB(Table *value)
{
    if (m_dataLink)
        disconnect(m_dataLink);
    if (m_fieldLink)
        disconnect(m_fieldLink);
    m_dataLink = {};
    m_fieldLink = {};
    if (value) {
        m_dataLink = connect(value, &Table::recordChanged, this, [this] { guarded([this] { ChangeDS(); }); });
        // The program writing the bound field (a composition set in code)
        // shows at once, as a record change does.
        m_fieldLink = connect(value, &Table::fieldChanged, this, [this](int index) {
            if (m_dataSource && index < m_dataSource->Fields().size()
                && m_dataSource->Fields().at(index).name.compare(m_dataField, Qt::CaseInsensitive) == 0)
                guarded([this] { ChangeDS(); });
        });
    }
    m_dataSource = value;
    m_userChanged = false;
    SetFField(m_dataField);
}

void TCustomMend::ChangeDS()
{
    if (m_inChange || !GetFieldPtr())
        return;
    m_userChanged = false;
    SetFField(m_dataField);
}

void TCustomMend::handleText(Step step)
{
    if (m_inChange)
        return;
    m_inChange = true;
    // Cleared on every way out, a raised error included.
    const auto restore = qScopeGuard([this] { m_inChange = false; });

    if (step == Step::Change && !m_showingRecord)
        m_userChanged = true;
    const QString s = normalised(text());
    m_numElem = ElementNumber(s);

    // Only a change of the user's goes into the field; the record's own
    // value shown on the screen is never written back.
    const bool mayWrite = step == Step::Change ? !m_showingRecord : m_userChanged;
    Field *f = mayWrite ? GetFieldPtr() : nullptr;
    if (f && canModify(f) && f->AsInteger() != m_numElem) {
        const Table::State st = m_dataSource->state();
        if (st != Table::State::Edit && st != Table::State::Insert)
            m_dataSource->Edit();
        f->setAsInteger(m_numElem);
    }

    if (s != text() && (step == Step::Exit || s.size() > 1))
        setText(s);

    const NotifyEvent &event = step == Step::Change ? OnChangeText : OnExitText;
    if (event)
        event(this);
}

void TCustomMend::ChangeEvent()
{
    handleText(Step::Change);
}

void TCustomMend::ExitEvent()
{
    handleText(Step::Exit);
}

void TCustomMend::MyOnPopup()
{
    m_n1->setEnabled(!isReadOnly());
    m_n2->setEnabled(!isReadOnly());
}

void TCustomMend::N1Click()
{
    if (isReadOnly())
        return;
    int n = m_numElem;
    MendLanguage = m_language;
    SelectElement(n);
    SetNum(n);
}

void TCustomMend::DblClick()
{
    N1Click();
}

void TCustomMend::N2Click()
{
    if (!isReadOnly())
        setText(QString());
}

void TCustomMend::contextMenuEvent(QContextMenuEvent *event)
{
    m_popup->exec(event->globalPos());
    event->accept();
}

void TCustomMend::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        guarded([this] { DblClick(); });
}

void TCustomMend::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the edit for another control of the window, not the window
    // losing the focus to another one or to a menu.
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason: return;
    default: guarded([this] { ExitEvent(); });
    }
}

} // namespace vx
