/*
 * Chooses a display settings program from a fixed table and starts it detached. The choice takes
 * two passes, first over the tools of the running desktop and then over the whole table, and
 * FindProgram decides whether a tool is installed. Nothing is cached, so each question and each
 * start searches again.
 */
#include "platform/displayapplet.h"

#include "platform/launcher.h"

namespace vx {

QList<DisplayTool> KnownDisplayTools()
{
    const auto L = [](const char *s) { return QString::fromLatin1(s); };
    return {
        {L("gnome-control-center"), {L("display")}, L("GNOME")},
        {L("systemsettings"), {L("kcm_kscreen")}, L("KDE")},
        {L("kcmshell6"), {L("kcm_kscreen")}, L("KDE")},
        {L("kcmshell5"), {L("kcm_kscreen")}, L("KDE")},
        {L("xfce4-display-settings"), {}, L("XFCE")},
        {L("lxqt-config-monitor"), {}, L("LXQT")},
        {L("mate-display-properties"), {}, L("MATE")},
        {L("cinnamon-settings"), {L("display")}, L("X-CINNAMON")},
        {L("budgie-control-center"), {L("display")}, L("BUDGIE")},
        {L("lxrandr"), {}, L("LXDE")},
        {L("arandr"), {}, QString()},
    };
}

DisplayApplet FindDisplayApplet(const QString &desktops)
{
    const QList<DisplayTool> tools = KnownDisplayTools();
    // The arguments are copied even when the program is not found; the empty path alone marks the
    // result as invalid.
    const auto found = [](const DisplayTool &tool) { return DisplayApplet{FindProgram(tool.program), tool.arguments}; };

    // The tool of the running desktop, when it is installed.
    for (const QString &desktop : desktops.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // The order of the desktop list outranks the order of the table. With "ubuntu:GNOME",
        // "ubuntu" matches no tool and "GNOME" then gives gnome-control-center.
        for (const DisplayTool &tool : tools) {
            // A tool without a desktop name, such as arandr, can be chosen in the second pass
            // only.
            if (tool.desktop.isEmpty() || tool.desktop.compare(desktop.trimmed(), Qt::CaseInsensitive) != 0)
                continue;
            const DisplayApplet applet = found(tool);
            if (applet.isValid())
                return applet;
        }
    }
    for (const DisplayTool &tool : tools) {
        const DisplayApplet applet = found(tool);
        if (applet.isValid())
            return applet;
    }
    return {};
}

DisplayApplet FindDisplayApplet()
{
    return FindDisplayApplet(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

bool DisplayAppletAvailable()
{
    return FindDisplayApplet().isValid();
}

bool RunDisplayApplet()
{
    const DisplayApplet applet = FindDisplayApplet();
    if (!applet.isValid())
        return false;
    return StartProgram(applet.program, applet.arguments);
}

} // namespace vx
