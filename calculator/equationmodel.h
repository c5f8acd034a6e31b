#pragma once
// The equation of the main window without the window: the sixteen lines with
// their locks, the line whose mass was given, the switch of automatic
// coefficients and the two verdicts.  The user's edits come in through the
// methods below, which apply the rules of the lines (a typed coefficient
// locks its line, a mass is taken only in a complete line) and recompute;
// `changed` then says what the window has to show anew.  Reads OUR.DB and
// MENDELEV.DB, creates no widget.

#include "calculator/configstore.h"
#include "calculator/equationlines.h"
#include "calculator/masses.h"

#include <QObject>

namespace vx {

// The verdict under the right panel.
enum class SolutionState {
    Off,     // automatic coefficients off, or nothing solved: no text
    Unique,  // one solution
    Several, // a solution among several
    None,    // no solution (the reasons window opens on a click)
};

// The verdict under the left panel.
enum class BalanceState {
    Empty,      // no line takes part: no text
    Complete,   // every element balances
    Incomplete, // some element does not (the balance window opens on a click)
};

class EquationModel : public QObject {
    Q_OBJECT
public:
    enum Change {
        Coefficients = 0x1,
        Masses = 0x2,
        Compounds = 0x4,
        Locks = 0x8,
        GivenLine = 0x10,
        Verdicts = 0x20,
        Everything = 0x3f,
    };
    Q_DECLARE_FLAGS(Changes, Change)

    explicit EquationModel(CompoundTables tables, QObject *parent = nullptr);

    const Equation &Lines() const { return m_eq; }
    int LastLine() const { return m_eq.LastLine; }
    bool Locked(int line) const { return IsLineNumber(line) && m_eq[line].Locked; }
    bool AutoKoeff() const { return m_autoKoeff; }
    SolutionState Solution() const { return m_solution; }
    BalanceState BalanceVerdict() const { return m_balance; }
    // The last solve, for the no-solution window.
    const SolveOutcome &LastSolve() const { return m_solve; }
    // The elements whose balance fails and holds, for the balance window.
    const BalanceOutcome &BalanceLists() const { return m_balanceLists; }

    // The user's edits.  A typed coefficient locks its line, whatever the
    // text; then the coefficients are solved anew (automatic coefficients
    // on) or the masses recomputed.
    void TypeCoefficient(int line, const QString &text);
    // A mass typed into a line that cannot take part in the masses is
    // refused: false, and nothing changes.  Otherwise the mass is taken, a
    // complete line becomes the given one, and the other masses follow.
    bool TypeMass(int line, const QString &text);
    // The compound a line's list shows now, chosen by the user.
    void ChooseCompound(int line, const QString &name);
    // The same set by the program itself: nothing is recomputed.
    void SetCompound(int line, const QString &name);
    void SetLocked(int line, bool locked);
    // Automatic coefficients on (solved at once) or off (no verdict).
    void SetAutoKoeff(bool on);
    // Every line empty and free; no verdicts.  The given line stays.
    void Clear();

    // The lines as restored from the saved state, locks kept as they are;
    // nothing is recomputed.
    void Restore(const Equation &eq);
    // The saved lock mask: "+" at position i locks line i.
    void RestoreLocks(const QString &mask);

    // The saved state in CONFIG.DB.  Load restores the lines (locks kept),
    // each compound as the lists `items` show it (blank when the name is not
    // among them), and gives the saved switch of automatic coefficients for
    // the window to apply; Refit does the same with the present lines.
    bool Load(Table &conf, const QStringList &items);
    void Refit(const QStringList &items);
    // The lock mask of record 103; all free when it is missing.
    void LoadLocks(Table &conf);
    // The lines, the switch, and the window's placement and language.
    void Save(Table &conf, const WindowPlacement &placement, int language) const;

    // What an edit ends with: solve anew while automatic coefficients are
    // on, else recompute the masses.
    void ReSolveOrRecompute();
    // Solves the coefficients of the free lines, then the masses.
    void GetSolution();
    // The masses from the given line and the balance; the mass of
    // `keepLine` (the edit being typed in) is not written.
    void Calculate(int keepLine = 0);

    // Line queries on the present lines.
    bool EmptyLine(long line) const;
    bool FullLine(long line) const;
    bool IsFixed(int line) const;
    // Counts the fixed lines (NumFixed, read by the reasons window).
    int GetNumFixed() const;

Q_SIGNALS:
    // What the window shows anew; the mass of `keepLine` stays as typed.
    void changed(vx::EquationModel::Changes what, int keepLine);

private:
    void Recalculate(int keepLine, const LineCompounds &lines, Changes already);

    CompoundTables m_tables;
    Equation m_eq;
    bool m_autoKoeff = false;
    SolutionState m_solution = SolutionState::Off;
    SolveOutcome m_solve;
    BalanceState m_balance = BalanceState::Empty;
    BalanceOutcome m_balanceLists;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EquationModel::Changes)

} // namespace vx
