#pragma once
// The files the setup program installs: where each comes from on the
// distribution disk, the name it gets in the installation folder, and how an
// existing copy there is treated.

#include <QString>

#include <array>

namespace setupvx {

struct TInstallFile {
    const char *Source;   // name in the distribution folder
    const char *Target;   // name in the installation folder (may hold a subfolder)
    bool AskReplace;      // ask before replacing an existing target
    bool FollowPrevious;  // an existing target takes the user's last answer
    const char *Contents; // what the file holds, for the replace question
    bool Executable;      // a program: executable bits set after copying
};

inline constexpr int InstallFileCount = 13;
extern const std::array<TInstallFile, InstallFileCount> InstallFiles;

// Rows that other steps rely on.
inline constexpr int ProgramRow = 0; // the program item of the menu group
inline constexpr int HelpRow = 1;    // the help item of the menu group
inline constexpr int SetupRow = 11;  // the setup program itself

// The decision for one row of the copy. Ask is answered by the user; the
// answer is kept for the rows that follow it.
class CopyDecisions {
public:
    enum class Step { Copy, Skip, Ask };
    enum class Answer { Yes, No, All };

    // What to do with a row whose target exists or not.
    Step decide(const TInstallFile &row, bool targetExists) const;
    // The user's answer to the question of a row: true to copy it.
    bool answer(Answer a);

private:
    bool m_allChosen = false;
    // The answer given to the last question; the following rows take it.
    bool m_lastAnswer = true;
};

} // namespace setupvx
