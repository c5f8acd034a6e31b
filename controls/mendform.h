#pragma once
// The periodic-table picker: a modal window with one button per element of
// MENDELEV.DB, placed by the table's Row and Col fields.  It is made on its
// first use and kept; once fully built it registers its buttons with the
// element lookups, which then read the button captions instead of the table.

#include "engine/mendun.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QVector>

class QLabel;

namespace vx {

class Table;

// An element button.  Its caption is the symbol padded with blanks on one
// side; the padding is drawn as well, so the symbol sits off centre towards
// the side the table asks for.
class TMendButton : public QPushButton {
    Q_OBJECT
public:
    explicit TMendButton(QWidget *parent = nullptr) : QPushButton(parent) {}
    int Tag = 0; // atomic number of the button's record

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TMendForm : public QDialog, public ElementButtonSource {
    Q_OBJECT
public:
    // Most buttons the window makes; later records get none.
    static constexpr int MaxButtons = 120;
    // Top edge of the buttons of grid rows 1 to 12.
    static constexpr int RowTop[13] = {0, 8, 32, 56, 80, 104, 128, 152, 176, 200, 224, 264, 296};

    // Makes the window without element buttons; FormCreate builds them.
    explicit TMendForm(QWidget *parent = nullptr);
    ~TMendForm() override;

    // Opens MENDELEV.DB in MendDBPath, makes the buttons and sets the texts
    // for MendLanguage, then registers the window with the element lookups.
    // A database error goes to the caller and registers nothing.
    void FormCreate();
    // Caption and hints for MendLanguage.
    void SetLanguage();
    // The pressed button's number becomes the window's Tag; closes with OK.
    void Butt1Click(TMendButton *button);
    // Focus for an opening on `number`: its button when there is one, else
    // the control that had the focus when the window last closed.
    void FocusElement(int number);
    // Seen before the focused button: Escape cancels.  True when handled.
    bool FormKeyPress(QKeyEvent *event);

    // ElementButtonSource
    int ElementCount() const override { return m_elementCount; }
    QString ElementButtonCaption(int i) const override;

    // Button at position i, 1 <= i <= ElementCount(); null otherwise.
    TMendButton *ElementButton(int i) const;
    int ShownLanguage() const { return m_shownLanguage; }
    int Tag() const { return m_tag; }
    QLabel *Label1() const { return m_label1; }
    QLabel *Label2() const { return m_label2; }
    Table *TableMend() const { return m_tableMend; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    Table *m_tableMend = nullptr;
    QVector<TMendButton *> m_buttons; // position 0 unused
    int m_elementCount = 0;
    int m_shownLanguage = 0;
    int m_tag = 0;
    QPointer<QWidget> m_lastFocus; // focus when the window last closed
};

// The one picker, null until its first use has built it completely.
extern TMendForm *MendForm;

// Shows the picker (making it on first use) and, when the user picks an
// element, sets `number` to its atomic number; unchanged on cancel.  A
// picker that cannot be built is not kept, and the error goes to the caller.
void SelectElement(int &number);
// Frees the picker; the lookups go back to the table (program end, tests).
void ReleaseMendForm();

} // namespace vx
