#pragma once
// The folder chooser: a "Directory Name" field, a "Directories" list and a
// "Drives" list; a missing folder is created after asking, when allowed.
// Tests give the chosen folder through the hook instead of the dialog.

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;

namespace setupvx {

enum class SelectResult { Chosen, Cancelled, Failed };

struct SelectOptions {
    bool createMissing = false; // create a missing folder after asking
    int helpContext = 0;        // 0: no Help button
};

// Lets the user choose a folder, starting at `dir`; on Chosen `dir` holds the
// absolute folder, and `created` tells whether the chooser made it.
SelectResult SelectDirectory(QString &dir, const SelectOptions &options, bool *created = nullptr);

// The help request of the chooser's Help button goes here.
void SetChooserHelpHandler(std::function<void(int context)> handler);

// When set, the hook gives the folder the user picks or types (nothing when
// cancelled); it is asked again after a folder the user declined to create.
using ChooserHook = std::function<std::optional<QString>(const QString &start)>;
void SetChooserHook(ChooserHook hook);

class TDirChooser : public QDialog {
    Q_OBJECT
public:
    TDirChooser(const QString &start, int helpContext, QWidget *parent = nullptr);
    QString typedName() const;

private:
    void showFolder(const QString &folder);

    QLineEdit *m_name;
    QListView *m_list;
    QComboBox *m_drives;
    QFileSystemModel *m_model;
};

} // namespace setupvx
