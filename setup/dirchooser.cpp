/*
 * Gets a folder name from the user and decides whether it is taken, created or refused.
 * SelectDirectory repeats askForFolder, which uses the hook if one is set and otherwise runs a
 * modal TDirChooser, and does the checking itself, since the dialog hands back its text as typed.
 * Inside the dialog, list and drive box both act through showFolder, and the name field alone
 * gives the result. Hook and help handler are shared by all choosers and stay until replaced.
 */
#include "setup/dirchooser.h"

#include "setup/messages.h"
#include "setup/setupglobals.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStorageInfo>

namespace setupvx {

namespace {

ChooserHook &chooserHook()
{
    static ChooserHook h;
    return h;
}

std::function<void(int)> &helpHandler()
{
    static std::function<void(int)> h;
    return h;
}

// What the user picked or typed, or nothing when cancelled.
std::optional<QString> askForFolder(const QString &start, int helpContext)
{
    if (chooserHook())
        return chooserHook()(start);
    TDirChooser chooser(start, helpContext);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.typedName();
}

} // namespace

void SetChooserHook(ChooserHook hook)
{
    chooserHook() = std::move(hook);
}

void SetChooserHelpHandler(std::function<void(int)> handler)
{
    helpHandler() = std::move(handler);
}

SelectResult SelectDirectory(QString &dir, const SelectOptions &options, bool *created)
{
    // Cleared first, so every way out except a creation reports false.
    if (created)
        *created = false;
    for (;;) {
        // dir is written only on Chosen, so after a declined creation the question starts again
        // from the caller's folder, not from the declined name.
        const std::optional<QString> picked = askForFolder(dir, options.helpContext);
        if (!picked)
            return SelectResult::Cancelled;
        // Trimming serves only to detect a blank name; otherwise the spaces stay, as they may
        // belong to a folder's name.
        const QString name = picked->trimmed().isEmpty() ? QString() : *picked;
        if (name.isEmpty())
            return SelectResult::Failed;
        // A relative name counts from the current directory: "app/../data" typed while in /home
        // becomes /home/data.
        const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(name));
        const QFileInfo info(folder);
        if (info.isDir()) {
            dir = folder;
            return SelectResult::Chosen;
        }
        // Something that exists here is not a folder, for instance a plain file, so no folder can
        // be made under that name.
        if (info.exists() || !options.createMissing)
            return SelectResult::Failed;
        const MsgResult answer =
            MessageDlg(QStringLiteral("The directory ") + folder + QStringLiteral(" does not exist. Create it?"),
                       MsgKind::Confirmation, mbYes | mbNo, 0);
        if (answer != mbYes)
            continue;
        // mkpath makes missing parent folders as well.
        if (!QDir().mkpath(folder))
            return SelectResult::Failed;
        dir = folder;
        if (created)
            *created = true;
        return SelectResult::Chosen;
    }
}

TDirChooser::TDirChooser(const QString &start, int helpContext, QWidget *parent)
    : QDialog(parent), m_name(new QLineEdit(this)), m_list(new QListView(this)), m_drives(new QComboBox(this)),
      m_model(new QFileSystemModel(this))
{
    setWindowTitle(AppTitle);
    setObjectName(QStringLiteral("DirChooser"));
    m_name->setObjectName(QStringLiteral("DirectoryName"));
    m_list->setObjectName(QStringLiteral("Directories"));
    m_drives->setObjectName(QStringLiteral("Drives"));

    // Only "." is filtered out; ".." stays in the list as the way up.
    m_model->setFilter(QDir::AllDirs | QDir::NoDot);
    m_model->setRootPath(QString());
    m_list->setModel(m_model);

    // Home and root come first, and the contains test keeps a volume mounted at either from being
    // listed twice.
    QStringList drives{QDir::homePath(), QDir::rootPath()};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !drives.contains(volume.rootPath()))
            drives << volume.rootPath();
    m_drives->addItems(drives);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (helpContext != 0) {
        // The handler is looked up at the time of the request, so it may be set or replaced while
        // the dialog is open. The button and the help key share this function.
        const auto askForHelp = [helpContext] {
            if (helpHandler())
                helpHandler()(helpContext);
        };
        QPushButton *help = buttons->addButton(QDialogButtonBox::Help);
        help->setObjectName(QStringLiteral("HelpBtn"));
        connect(help, &QPushButton::clicked, this, askForHelp);
        connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, askForHelp);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    const struct {
        const char *caption;
        QWidget *field;
    } fields[] = {{"Directory &Name:", m_name}, {"D&irectories:", m_list}, {"Dri&ves:", m_drives}};
    int row = 0;
    for (const auto &f : fields) {
        auto *label = new QLabel(QLatin1String(f.caption), this);
        // The buddy lets the caption's shortcut, such as Alt+N, move the focus to the field.
        label->setBuddy(f.field);
        grid->addWidget(label, row++, 0);
        grid->addWidget(f.field, row++, 0);
    }
    grid->addWidget(buttons, row, 0);
    resize(420, 380);

    connect(m_list, &QListView::doubleClicked, this,
            [this](const QModelIndex &index) { showFolder(m_model->filePath(index)); });
    // textActivated comes only from a choice by the user, so filling the box does not change the
    // folder.
    connect(m_drives, &QComboBox::textActivated, this, &TDirChooser::showFolder);

    const QString begin = start.isEmpty() ? QDir::homePath() : start;
    QString existing = QDir::cleanPath(begin);
    // Climbs to the nearest existing folder: for /opt/app/data with only /opt present, the list
    // shows /opt. The root ends the climb.
    while (!QFileInfo(existing).isDir() && existing != QDir::rootPath())
        existing = QFileInfo(existing).path();
    showFolder(existing);
    // Must follow showFolder, which overwrites the name; a starting folder that is still missing
    // thus stays in the field.
    m_name->setText(start.isEmpty() ? existing : start);
}

QString TDirChooser::typedName() const
{
    return m_name->text();
}

void TDirChooser::showFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    m_list->setRootIndex(m_model->index(clean));
    m_name->setText(clean);
}

} // namespace setupvx
