#pragma once
// A limit on what the user may type into an edit, which leaves longer texts
// that the program writes itself whole.  (A plain maximum length would also
// cut the program's own texts, such as a solved coefficient of nine
// characters, and every mass and balance would then be computed from the cut
// number.)

#include <QValidator>

class QLineEdit;

namespace vx {

class TypingLimit : public QValidator {
    Q_OBJECT
public:
    // Installs itself on `edit`.
    TypingLimit(int limit, QLineEdit *edit);

    int limit() const { return m_limit; }
    // The next text the program writes may be `length` characters long; the
    // user can then shorten it but never make it longer than it is.
    void allow(int length);

    State validate(QString &input, int &pos) const override;

    // The limit installed on an edit, or none.
    static TypingLimit *of(QLineEdit *edit);

private:
    int m_limit;
    mutable int m_allowed;
};

// Writes a text into an edit as the program does: an edit with a typing
// limit takes it whole, and an edit without focus shows it from its first
// character.  Nothing happens when the edit already shows it.
void WriteEditText(QLineEdit *edit, const QString &text);

} // namespace vx
