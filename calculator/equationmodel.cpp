/*
 * Keeps the sixteen lines consistent after an edit and tells the window what to paint. An edit is
 * written into m_eq, then m_autoKoeff decides between solving the coefficients and recomputing the
 * masses alone. Both paths lead to Recalculate, which stores masses and verdicts before it emits
 * `changed`, so slots read finished state through the getters; a solve that built nothing reports
 * its verdict alone. Restoring saved lines stops after the signal, and the caller has to ask for
 * the recompute.
 */
#include "calculator/equationmodel.h"

#include "calculator/autocoeff.h"
#include "platform/table.h"

namespace vx {

namespace {

SolutionState Verdict(const SolveOutcome &solve)
{
    if (!solve.SolutionFound)
        return SolutionState::None;
    return solve.SolutionUnique ? SolutionState::Unique : SolutionState::Several;
}

} // namespace

EquationModel::EquationModel(CompoundTables tables, QObject *parent) : QObject(parent), m_tables(tables)
{
    for (int i = 1; i <= LineCount; ++i)
        m_eq[i].Compound = BlankCompoundEntry();
}

void EquationModel::TypeCoefficient(int line, const QString &text)
{
    if (!IsLineNumber(line))
        return;
    // The lock is set before the solve, so that the solver already meets the typed number as a
    // fixed one.
    m_eq[line].Koeff = text;
    m_eq[line].Locked = true;
    Q_EMIT changed(Locks, 0);
    ReSolveOrRecompute();
}

bool EquationModel::TypeMass(int line, const QString &text)
{
    if (!IsLineNumber(line))
        return true;
    // Empty text passes even in a line that cannot take part, so a mass can still be cleared after
    // its compound or coefficient is gone.
    if (EmptyLine(line) && !text.isEmpty())
        return false;
    m_eq[line].Mass = text;
    if (FullLine(line) && m_eq.LastLine != line) {
        m_eq.LastLine = line;
        Q_EMIT changed(GivenLine, line);
    }
    Calculate(line);
    return true;
}

void EquationModel::ChooseCompound(int line, const QString &name)
{
    SetCompound(line, name);
    ReSolveOrRecompute();
}

void EquationModel::SetCompound(int line, const QString &name)
{
    if (IsLineNumber(line))
        m_eq[line].Compound = name;
}

void EquationModel::SetLocked(int line, bool locked)
{
    if (IsLineNumber(line)) {
        m_eq[line].Locked = locked;
        Q_EMIT changed(Locks, 0);
    }
    ReSolveOrRecompute();
}

void EquationModel::SetAutoKoeff(bool on)
{
    m_autoKoeff = on;
    // A solution found before the switch may no longer fit the lines:
    // always solve anew.
    if (on) {
        GetSolution();
        return;
    }
    m_solution = SolutionState::Off;
    Q_EMIT changed(Verdicts, 0);
}

void EquationModel::Clear()
{
    for (int i = 1; i <= LineCount; ++i) {
        EquationLine &l = m_eq[i];
        l.Koeff.clear();
        l.Compound = BlankCompoundEntry();
        l.Mass.clear();
        l.Locked = false;
    }
    m_solution = SolutionState::Off;
    m_balance = BalanceState::Empty;
    Q_EMIT changed(Everything, 0);
}

void EquationModel::Restore(const Equation &eq)
{
    m_eq = eq;
    Q_EMIT changed(Coefficients | Masses | Compounds | Locks | GivenLine, 0);
}

void EquationModel::RestoreLocks(const QString &mask)
{
    for (int i = 1; i <= LineCount; ++i)
        m_eq[i].Locked = i <= mask.size() && mask.at(i - 1) == QLatin1Char('+');
    Q_EMIT changed(Locks, 0);
}

namespace {

void FitCompounds(Equation &eq, const QStringList &items)
{
    // An unknown name gets index 0, the blank entry; with an empty list value() gives an empty
    // string instead of reading out of range.
    for (int i = 1; i <= LineCount; ++i)
        eq[i].Compound = items.value(IndexFromName(items, eq[i].Compound));
}

} // namespace

bool EquationModel::Load(Table &conf, const QStringList &items)
{
    // Starting from a copy of the present lines keeps the locks, and an exception during the read
    // leaves m_eq untouched. The switch is returned, not stored: m_autoKoeff changes in
    // SetAutoKoeff alone.
    Equation eq = m_eq;
    bool autoKoeff = false;
    ReadConfigLines(conf, eq, autoKoeff);
    FitCompounds(eq, items);
    Restore(eq);
    return autoKoeff;
}

void EquationModel::Refit(const QStringList &items)
{
    Equation eq = m_eq;
    FitCompounds(eq, items);
    Restore(eq);
}

void EquationModel::LoadLocks(Table &conf)
{
    QString mask;
    RestoreLocks(ReadLockMask(conf, mask) ? mask : QString());
}

void EquationModel::Save(Table &conf, const WindowPlacement &placement, int language) const
{
    SavedWindowState s;
    s.Lines = m_eq;
    s.AutoKoeff = m_autoKoeff;
    s.Placement = placement;
    s.Language = language;
    SaveConfig(conf, s);
}

void EquationModel::ReSolveOrRecompute()
{
    if (m_autoKoeff)
        GetSolution();
    else
        Calculate();
}

void EquationModel::GetSolution()
{
    // One read of the tables for the solve and the masses: each line's
    // compound is looked up once.
    ReadTransaction read{&m_tables.Compounds, &m_tables.Elements};
    const LineCompounds lines = LookUpLines(m_tables, m_eq);
    Equation eq = m_eq;
    // The solver writes into the copy, which replaces m_eq when Built is set; otherwise lines,
    // masses and balance stay as they were.
    m_solve = SolveCoefficients(lines, eq);
    if (m_solve.Built)
        m_eq = eq;
    m_solution = Verdict(m_solve);
    // The solve changes coefficients only: the compounds are the same.
    if (m_solve.Built)
        Recalculate(0, lines, Coefficients | Verdicts);
    else
        Q_EMIT changed(Verdicts, 0);
}

void EquationModel::Calculate(int keepLine)
{
    ReadTransaction read{&m_tables.Compounds, &m_tables.Elements};
    Recalculate(keepLine, LookUpLines(m_tables, m_eq), {});
}

// `already` names what the caller changed beforehand, so one signal covers coefficients and masses
// and the window paints once.
void EquationModel::Recalculate(int keepLine, const LineCompounds &lines, Changes already)
{
    Equation eq = m_eq;
    CalculateMasses(lines, eq, keepLine);
    const BalanceOutcome b = Balance(lines, eq);
    bool anyLine = false;
    for (int i = 1; i <= LineCount && !anyLine; ++i)
        anyLine = !vx::EmptyLine(lines, eq, i);
    m_eq = eq;
    m_balanceLists = b;
    // A failing balance decides first. One that holds counts as Complete if some line takes part,
    // and as Empty if none does.
    m_balance = !b.Complete ? BalanceState::Incomplete : anyLine ? BalanceState::Complete : BalanceState::Empty;
    Q_EMIT changed(already | Masses | Verdicts, keepLine);
}

bool EquationModel::EmptyLine(long line) const
{
    // The vx:: prefix reaches the free function, which the member of the same name hides.
    return vx::EmptyLine(m_tables.Compounds, m_eq, line);
}

bool EquationModel::FullLine(long line) const
{
    return vx::FullLine(m_tables, m_eq, line);
}

bool EquationModel::IsFixed(int line) const
{
    return vx::IsFixed(m_tables.Compounds, m_eq, line);
}

int EquationModel::GetNumFixed() const
{
    return vx::GetNumFixed(m_tables.Compounds, m_eq);
}

} // namespace vx
