/*
 * Routes help requests to the help window in the current language. InstallProgramHelp sets the
 * handler behind InvokeHelp and puts a key filter on the application; the filter turns F1 into a
 * context through HelpContextOf and calls InvokeHelp, which comes back to ShowProgramHelp.
 */
#include "calculator/programhelp.h"

#include "controls/helpforlanguage.h"
#include "engine/helpcontext.h"
#include "engine/settings.h"
#include "platform/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace vx {

namespace {

int ContextProperty(const QObject *object)
{
    return object ? object->property("helpContext").toInt() : 0;
}

// Within one window: the widget itself or the nearest parent with a context.
int WindowContextOf(QWidget *w)
{
    // The window's own context is read before the loop stops, but a dialog does not inherit that
    // of the window that owns it.
    for (; w; w = w->parentWidget()) {
        if (const int c = ContextProperty(w))
            return c;
        if (w->isWindow())
            break;
    }
    return 0;
}

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
            return false;
        const int context = HelpContextOf(watched);
        // Returning false lets the key travel on to the widget, so F1 is swallowed just when a
        // context was found.
        if (context == 0)
            return false;
        InvokeHelp(context);
        return true;
    }
};

// The pointer clears itself when the application deletes the filter, its child.
QPointer<HelpKeyFilter> &FilterRef()
{
    static QPointer<HelpKeyFilter> filter;
    return filter;
}

} // namespace

int ShowProgramHelp(int context)
{
    return ShowHelpForLanguage(HelpFileName, context, Language);
}

int HelpContextOf(QObject *receiver)
{
    auto *w = qobject_cast<QWidget *>(receiver);
    if (!w)
        return 0;
    if (auto *menu = qobject_cast<QMenu *>(w)) {
        if (const int c = ContextProperty(menu->activeAction()))
            return c;
        return WindowContextOf(menu->parentWidget());
    }
    return WindowContextOf(w);
}

void InstallProgramHelp()
{
    SetHelpHandler([](int context) { ShowProgramHelp(context); });
    if (!FilterRef() && qApp) {
        FilterRef() = new HelpKeyFilter(qApp);
        qApp->installEventFilter(FilterRef());
    }
}

void RemoveProgramHelp()
{
    SetHelpHandler({});
    // Deleting the filter also detaches it from the application and clears the pointer, so a later
    // install makes a new one.
    delete FilterRef().data();
}

} // namespace vx
