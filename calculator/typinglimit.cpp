#include "calculator/typinglimit.h"

#include <QLineEdit>

namespace vx {

TypingLimit::TypingLimit(int limit, QLineEdit *edit) : QValidator(edit), m_limit(limit), m_allowed(limit)
{
    setObjectName(QStringLiteral("TypingLimit"));
    edit->setValidator(this);
}

void TypingLimit::allow(int length)
{
    m_allowed = qMax(m_limit, length);
}

QValidator::State TypingLimit::validate(QString &input, int &) const
{
    if (input.size() > m_allowed)
        return Invalid;
    // Once shorter, the text may grow again only up to the limit.
    m_allowed = qMax(m_limit, int(input.size()));
    return Acceptable;
}

TypingLimit *TypingLimit::of(QLineEdit *edit)
{
    return edit ? edit->findChild<TypingLimit *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void WriteEditText(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text)
        return;
    if (TypingLimit *limit = TypingLimit::of(edit))
        limit->allow(int(text.size()));
    edit->setText(text);
    // A text too long for the edit shows its first characters, the leading
    // digits of a number, not its end; an edit being typed in keeps its
    // cursor where the typing goes on.
    if (!edit->hasFocus())
        edit->setCursorPosition(0);
}

} // namespace vx
