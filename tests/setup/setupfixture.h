#pragma once
// A small world for the setup program: a distribution folder of little files,
// the user's menu folders in a temporary folder, message boxes answered from a
// script, the folder chooser given its folders, and the modal windows driven
// as a user would.

#include "setup/copyengine.h"
#include "setup/dirchooser.h"
#include "setup/enginecheck.h"
#include "setup/formdde.h"
#include "setup/formlic.h"
#include "setup/installfiles.h"
#include "setup/menugroup.h"
#include "setup/messages.h"
#include "setup/setupglobals.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace setuptest {

using namespace setupvx;

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// Every file below a folder, as relative names, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList out;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << base.relativeFilePath(it.next());
    out.sort();
    return out;
}

// The contents a distribution file of the fixture holds: sizes around the
// copy's block size, one file empty.
inline QByteArray sourceBytes(int row)
{
    const QByteArray name = InstallFiles[size_t(row)].Source;
    switch (row) {
    case 0: return QByteArray(5 * 512 + 3, 'P');  // the program: whole blocks and a tail
    case 5: return QByteArray(1024, 'D');         // the compound database: exactly two blocks
    case 6: return QByteArray(1000, 'M');
    case 10: return QByteArray();                 // an empty file
    default: return "contents of " + name + "\n";
    }
}

struct Message {
    QString text;
    MsgKind kind;
    int buttons;
};

class Fixture {
public:
    Fixture() : m_current(QDir::currentPath())
    {
        disk = root.path() + QStringLiteral("/disk/");
        QDir().mkpath(disk);
        // The files, and their list with sizes and sums as the build writes it.
        QByteArray manifest;
        for (int i = 0; i < InstallFileCount; ++i) {
            const QByteArray bytes = sourceBytes(i);
            writeFile(disk + QLatin1String(InstallFiles[size_t(i)].Source), bytes);
            manifest += QByteArray::number(bytes.size()) + ' '
                + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + ' '
                + InstallFiles[size_t(i)].Source + '\n';
        }
        writeFile(disk + QStringLiteral("files.sha256"), manifest);
        xdgData = root.path() + QStringLiteral("/xdg-data");
        xdgConfig = root.path() + QStringLiteral("/xdg-config");
        qputenv("XDG_DATA_HOME", xdgData.toUtf8());
        qputenv("XDG_CONFIG_HOME", xdgConfig.toUtf8());

        SetMessageHook([this](const MessageRequest &r) { return answer(r); });
        SetChooserHook([this](const QString &) -> std::optional<QString> {
            if (folders.empty())
                return std::nullopt;
            const std::optional<QString> f = folders.front();
            folders.pop_front();
            return f;
        });
        SetEngineCheckHook([this] { return engineInstalled; });
        SetInstallerHook([this](const QString &program, const QStringList &args) {
            launched << program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
        });
        SetBlockWriter({});
        SourceDir.clear();
        TargetDir.clear();
    }
    ~Fixture()
    {
        SetMessageHook({});
        SetChooserHook({});
        SetEngineCheckHook({});
        SetInstallerHook({});
        SetBlockWriter({});
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        QDir::setCurrent(m_current);
    }
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    QTemporaryDir root;
    QString disk;       // the distribution folder, with its trailing slash
    QString xdgData;
    QString xdgConfig;

    // Answers of the message boxes: the first rule whose text occurs in the
    // box's text answers it (and stays); boxes no rule answers get OK.
    std::vector<std::pair<QString, std::function<MsgResult()>>> rules;
    std::vector<Message> messages;
    std::deque<std::optional<QString>> folders;  // what the chooser returns, in turn
    bool engineInstalled = true;
    QStringList launched;

    void on(const QString &textPart, MsgResult result)
    {
        rules.emplace_back(textPart, [result] { return result; });
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Message &m : messages)
            out << m.text;
        return out;
    }
    int count(const QString &textPart) const
    {
        int n = 0;
        for (const Message &m : messages)
            n += m.text.contains(textPart) ? 1 : 0;
        return n;
    }

    QString target(const QString &name) const { return root.path() + QLatin1Char('/') + name + QLatin1Char('/'); }
    // The folder the chooser gives next, created when the setup asks.
    QString installTo(const QString &name)
    {
        const QString t = target(name);
        folders = {t};
        on(QStringLiteral("Create it?"), mbYes);
        return t;
    }

private:
    QString m_current;

    MsgResult answer(const MessageRequest &r)
    {
        messages.push_back({r.text, r.kind, r.buttons});
        for (auto &[part, result] : rules)
            if (r.text.contains(part))
                return result();
        if (r.buttons & mbOK)
            return mbOK;
        return mbNo;
    }
};

// Drives the modal windows of a flow: the agreement is accepted once it can
// be, the group window gets the group name (or is left without icons), the
// engine folder window gets its folders.
class WindowDriver : public QObject {
public:
    bool acceptAgreement = true;
    std::optional<QString> group = QStringLiteral("Vobrenix");  // nothing: "Without icons"
    std::deque<std::optional<QString>> engineFolders;           // nothing: Abort
    QStringList seen;                                           // object names of the windows met

    WindowDriver()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }

private:
    void tick()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (!seen.contains(w->objectName()) || m_last != w)
            seen << w->objectName();
        m_last = w;
        if (auto *lic = qobject_cast<TFormLic *>(w)) {
            if (!acceptAgreement)
                lic->BitBtn2->click();
            else if (lic->BitBtn1->isEnabled())
                lic->BitBtn1->click();
        } else if (auto *dde = qobject_cast<TFormDDE *>(w)) {
            if (group) {
                dde->ComboBox1->setEditText(*group);
                dde->BitBtn1->click();
            } else {
                dde->BitBtn2->click();
            }
        } else if (auto *dirs = qobject_cast<TFormDirs *>(w)) {
            if (engineFolders.empty() || !engineFolders.front()) {
                dirs->BitBtn2->click();
            } else {
                dirs->Edit1->setText(*engineFolders.front());
                engineFolders.pop_front();
                dirs->BitBtn1->click();
            }
        }
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
};

inline QString desktopFileValidate()
{
    return QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
}

// desktop-file-validate's complaints about a file; empty when it passes.
inline QString validationErrors(const QString &path)
{
    QProcess p;
    p.start(desktopFileValidate(), {path});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return out.isEmpty() ? QStringLiteral("failed") : out;
    // Hints are advice; errors and warnings are not.
    QStringList bad;
    for (const QString &line : out.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("error:")) || line.contains(QLatin1String("warning:")))
            bad << line;
    return bad.join(QLatin1Char('\n'));
}

} // namespace setuptest
