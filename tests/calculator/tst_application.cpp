// An error that escapes an event handler is shown in the standard error box
// and the program goes on.

#include "calculator/application.h"
#include "platform/messagebox.h"
#include "platform/table.h"

#include <QEvent>
#include <QTimer>
#include <QtTest>

using namespace vx;

namespace {

// Throws out of its own event handler, with the event type choosing the exception: User gives a
// DatabaseError, User + 1 a plain standard exception. Other events take the normal path.
class Thrower : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw DatabaseError(QStringLiteral("Table does not exist: CONFIG.DB"));
        if (e->type() == QEvent::User + 1)
            throw std::runtime_error("out of range");
        return QObject::event(e);
    }
};

} // namespace

class TstApplication : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_seen.clear();
        // Records the request and answers OK at once, so no modal box waits for a user.
        SetMessageBoxHook([this](const MessageRequest &r) {
            m_seen.append(r);
            return int(mrOk);
        });
    }
    void cleanup() { SetMessageBoxHook(nullptr); }

    void uncaughtErrorShownAndProgramGoesOn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // The expected texts end in a full stop that the thrown messages lack: "out of range" is
        // shown as "out of range.".
        QTest::newRow("database error") << int(QEvent::User) << "Table does not exist: CONFIG.DB.";
        QTest::newRow("other error") << int(QEvent::User + 1) << "out of range.";
    }
    void uncaughtErrorShownAndProgramGoesOn()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        Thrower t;
        // The queue takes ownership of a posted event, hence the new. It is delivered inside
        // processEvents(), and an exception not caught below that call would unwind into the test.
        QCoreApplication::postEvent(&t, new QEvent(QEvent::Type(type)));
        QCoreApplication::processEvents();
        QCOMPARE(m_seen.size(), 1);
        QCOMPARE(m_seen[0].kind, mtError);
        QCOMPARE(m_seen[0].caption, QString("Vobrenix"));
        QCOMPARE(m_seen[0].text, text);
        // The event loop still runs.
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        QTRY_VERIFY(ran);
    }

private:
    QList<MessageRequest> m_seen;
};

// Written out because QTEST_MAIN would create a plain QApplication, while these cases need
// TApplication in place before any event is delivered.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TstApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
