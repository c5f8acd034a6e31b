/*
 * Holds the table of files to install and decides, row by row, whether an existing target is
 * replaced. decide() reads the state that answer() leaves, so the rows must be taken in table
 * order and each Ask answered before the next row.
 */
#include "setup/installfiles.h"

namespace setupvx {

// Order matters: the rows that follow the previous answer must come after OUR.DB, and ProgramRow,
// HelpRow and SetupRow are positions in this table.
const std::array<TInstallFile, InstallFileCount> InstallFiles = {{
    {"vobrenix.ex_", "vobrenix", false, false, "", true},
    {"vobrenix.hl_", "help/en/index.html", false, false, "", false},
    {"vobrenix.hr_", "help/ru/index.html", false, false, "", false},
    {"vobrenix.hc_", "help/help.css", false, false, "", false},
    {"vobrenix.in_", "vobrenix.ini", false, false, "", false},
    {"our.db_", "OUR.DB", true, false, "the compound database", false},
    {"mendelev.db_", "MENDELEV.DB", false, true, "", false},
    {"config.db_", "CONFIG.DB", false, true, "", false},
    {"read_me.eng", "read_me.eng", false, false, "", false},
    {"read_me.rus", "read_me.rus", false, false, "", false},
    {"history.2_2", "history.2_2", false, false, "", false},
    {"setup_vx", "setup_vx", false, false, "", true},
    {"license.txt", "license.txt", false, false, "", false},
}};

CopyDecisions::Step CopyDecisions::decide(const TInstallFile &row, bool targetExists) const
{
    if (m_allChosen || !targetExists)
        return Step::Copy;
    // Before any question has been answered m_lastAnswer is true, so such a row is copied.
    if (row.FollowPrevious)
        return m_lastAnswer ? Step::Copy : Step::Skip;
    if (!row.AskReplace)
        return Step::Copy;
    return Step::Ask;
}

bool CopyDecisions::answer(Answer a)
{
    if (a == Answer::All)
        m_allChosen = true;
    m_lastAnswer = a != Answer::No;
    return m_lastAnswer;
}

} // namespace setupvx
