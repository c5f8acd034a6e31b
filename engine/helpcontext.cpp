/*
 * Turns a help context and a help file name into the path of an HTML page. HelpContextFor shifts a
 * base context into the English range, and HelpPageFor reads the language back from that range
 * alone, so the number carries the language between them. The page path returned is not checked
 * for existence.
 */
#include "engine/helpcontext.h"

#include "engine/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vx {

namespace {

const QString IndexPage = QStringLiteral("index.html");

// A name relative to the current folder, or to the program's folder when it
// is not found in the current one; an absolute name as it is.
QString resolveName(const QString &name)
{
    const QFileInfo given(name);
    if (given.isAbsolute())
        return QDir::cleanPath(given.absoluteFilePath());
    const QFileInfo inCurrent(QDir::current(), name);
    if (inCurrent.exists())
        return QDir::cleanPath(inCurrent.absoluteFilePath());
    // The program's folder is known only once an application object exists; without one, only the
    // current folder is tried.
    if (QCoreApplication::instance()) {
        const QFileInfo inProgram(QDir(QCoreApplication::applicationDirPath()), name);
        if (inProgram.exists())
            return QDir::cleanPath(inProgram.absoluteFilePath());
    }
    // Found nowhere, the name still yields an absolute path, under the current folder.
    return QDir::cleanPath(inCurrent.absoluteFilePath());
}

bool isHtml(const QString &name)
{
    return name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

bool isLanguageFolder(const QString &name)
{
    return name == QLatin1String("ru") || name == QLatin1String("en");
}

// The page of a language inside a help folder: folder/ru/index.html, or
// folder/help/ru/index.html when the folder is the program's own.
QString pageInFolder(const QString &folder, const QString &language)
{
    const QDir dir(folder);
    // A folder holding just one of the language folders already counts as the help folder itself,
    // even when the other language is asked for.
    if (!dir.exists(QStringLiteral("ru")) && !dir.exists(QStringLiteral("en")) && dir.exists(QStringLiteral("help")))
        return dir.filePath(QStringLiteral("help/") + language + QLatin1Char('/') + IndexPage);
    return dir.filePath(language + QLatin1Char('/') + IndexPage);
}

} // namespace

int HelpOffset(int language)
{
    return language == LanguageEnglish ? HelpEnglishOffset : 0;
}

bool IsBaseHelpContext(int context)
{
    return context >= HelpFirstContext && context <= HelpLastContext;
}

bool IsEnglishHelpContext(int context)
{
    return context >= HelpFirstContext + HelpEnglishOffset && context <= HelpLastContext + HelpEnglishOffset;
}

int HelpContextFor(int context, int language)
{
    if (!IsBaseHelpContext(context))
        return context;
    return context + HelpOffset(language);
}

QString HelpAnchor(int context)
{
    return QString::number(context);
}

QString HelpLanguageFolder(int language)
{
    return language == LanguageEnglish ? QStringLiteral("en") : QStringLiteral("ru");
}

QString HelpPageFor(const QString &helpFile, int context)
{
    // Every context outside the English range, base or not, selects the Russian page.
    const QString language = HelpLanguageFolder(IsEnglishHelpContext(context) ? LanguageEnglish : LanguageRussian);
    const QString name = helpFile.trimmed();

    if (name.isEmpty())
        return QDir(resolveName(QStringLiteral("help"))).filePath(language + QLatin1Char('/') + IndexPage);

    const QString resolved = resolveName(name);
    const QFileInfo info(resolved);
    if (info.isDir())
        return pageInFolder(resolved, language);

    if (isHtml(name)) {
        const QDir parent = info.dir();
        // For help/en/index.html and a Russian context, the step up reaches help and the result is
        // help/ru/index.html. A page outside such a folder serves both languages.
        if (isLanguageFolder(parent.dirName())) {
            QDir base = parent;
            base.cdUp();
            return QDir::cleanPath(base.filePath(language + QLatin1Char('/') + info.fileName()));
        }
        return resolved;
    }

    // A help file of the former kind: the help folder lies beside it.
    const QString besides = QFileInfo(name).path() + QStringLiteral("/help");
    // For docs/app.hlp the folder looked up is docs/help; a bare file name gives ./help, still
    // relative, so resolveName can try both places.
    return QDir(resolveName(besides)).filePath(language + QLatin1Char('/') + IndexPage);
}

} // namespace vx
