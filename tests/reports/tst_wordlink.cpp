// The word-processor link: the command list, the batches it sends, the
// lookup made once, and what a refused link or macro leaves behind.
#include "engine/helpers.h"
#include "platform/wordbasic.h"
#include "reports/wordlink.h"

#include <QtTest>

using namespace vx;

namespace {

// A word processor that records every macro and refuses the one numbered
// `refuse` (from 1; 0 refuses none).
struct Recorder {
    QStringList macros;
    int refuse = 0;
    int lookups = 0;
    int links = 0;
    bool installed = true;
    bool answers = true;
};

// Holds only a reference, so what it records outlives the conversation and can be checked after
// the send has ended.
class RecordingConversation : public WordConversation {
public:
    explicit RecordingConversation(Recorder &r) : m_r(r) {}
    bool ExecuteMacro(const QString &macro) override
    {
        m_r.macros << macro;
        // The macro is appended first, so the size is its number counted from 1; with refuse at 0
        // the comparison never matches and every macro is accepted.
        return m_r.refuse != int(m_r.macros.size());
    }

private:
    Recorder &m_r;
};

// The lambdas capture the recorder by reference, so it must outlive the installed server.
// InitWordDde has to drop the earlier lookup answer, or a test would inherit the previous one's.
void Install(Recorder &r)
{
    SetWordServer({[&r] {
                       ++r.lookups;
                       return r.installed;
                   },
                   [&r]() -> std::unique_ptr<WordConversation> {
                       // Counted before the answer is decided, so a link that fails counts too.
                       ++r.links;
                       if (!r.answers)
                           return nullptr;
                       return std::make_unique<RecordingConversation>(r);
                   }});
    InitWordDde();
}

QString Command(int length, QChar fill)
{
    // Two characters go to the brackets. A length of 1 gives a negative fill count, which QString
    // turns into an empty string, so the result is "[]".
    return u'[' + QString(length - 2, fill) + u']';
}

void Queue(const QStringList &commands)
{
    // Clearing also creates a missing list, so queueing no commands still leaves an empty list to
    // send.
    ClearWordCommands();
    for (const QString &c : commands)
        AddWordCommand(c);
}

} // namespace

class TstWordLink : public QObject {
    Q_OBJECT

    Recorder rec;

private slots:
    void init()
    {
        // Assigned in place: the reference captured by the server's lambdas stays valid.
        rec = Recorder{};
        Install(rec);
    }
    void cleanup()
    {
        // An empty server brings back the built-in interpreter and lets go of the lambdas that
        // refer to rec.
        SetWordServer({});
        InitWordDde();
    }

    void listLifetime()
    {
        // Needs to run first: Qt Test calls the slots in declaration order, and the later tests
        // leave a list behind that cleanup does not free.
        QVERIFY(!WordCommands());
        AddWordCommand("[FileNew]"); // creates the list
        QCOMPARE(*WordCommands(), QStringList{"[FileNew]"});
        ClearWordCommands();
        QVERIFY(WordCommands() && WordCommands()->isEmpty());
        FreeWordCommands();
        QVERIFY(!WordCommands());
        ClearWordCommands();
        QVERIFY(WordCommands());
    }

    void joinsWholeCommandsPastTheThreshold_data()
    {
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<QList<int>>("batches"); // commands per macro text, the last one included
        // A text goes out once it is longer than 100: 60 + 60 = 120 is sent, twice, and the fifth
        // command goes in the closing call.
        QTest::newRow("five of 60") << QList<int>{60, 60, 60, 60, 60} << QList<int>{2, 2, 1};
        // The closing call is made even with nothing left, so a third, empty macro is expected.
        QTest::newRow("four of 60: the last call sends nothing") << QList<int>{60, 60, 60, 60} << QList<int>{2, 2, 0};
        QTest::newRow("exactly 100 waits for the next") << QList<int>{100, 1, 5} << QList<int>{2, 1};
        QTest::newRow("101 goes alone") << QList<int>{101, 5} << QList<int>{1, 1};
        QTest::newRow("empty list") << QList<int>{} << QList<int>{0};
        QTest::newRow("a command longer than the buffer") << QList<int>{3000, 10} << QList<int>{1, 1};
    }
    void joinsWholeCommandsPastTheThreshold()
    {
        QFETCH(QList<int>, lengths);
        QFETCH(QList<int>, batches);
        QStringList commands;
        for (int i = 0; i < lengths.size(); ++i)
            commands << Command(lengths[i], QChar(u'a' + i));
        Queue(commands);
        QVERIFY(SendWordCommands());
        QStringList expected;
        int next = 0;
        for (int n : batches) {
            // A count of 0 joins to an empty string, which stands for the empty closing macro.
            expected << QStringList(commands.mid(next, n)).join(QString());
            next += n;
        }
        QCOMPARE(rec.macros, expected);
        QCOMPARE(rec.links, 1);
        QVERIFY(WordCommands()->isEmpty());
        // The shared buffer is left empty at its usual size.
        QVERIFY(TextBuffer.IsEmpty());
        // Matters for the 3000 character row, where the text exceeds the usual capacity.
        QCOMPARE(TextBuffer.Capacity(), TTextBuffer::DefaultCapacity);
    }

    void secondSendSendsOnlyTheEmptyText()
    {
        Queue({Command(60, 'x')});
        QVERIFY(SendWordCommands());
        // Empties only the recording; the command list was already emptied by the successful send.
        rec.macros.clear();
        QVERIFY(SendWordCommands());
        QCOMPARE(rec.macros, QStringList{QString()});
    }

    void refusedMacroStopsAndKeepsTheList()
    {
        const QStringList commands = {Command(60, 'a'), Command(60, 'b'), Command(60, 'c'), Command(60, 'd'),
                                      Command(60, 'e')};
        Queue(commands);
        // The second macro holds c and d, so e is never tried. The list still keeps all five,
        // including a and b, which were already accepted.
        rec.refuse = 2;
        QVERIFY(!SendWordCommands());
        // The first macro stays sent, the second was refused, nothing followed.
        QCOMPARE(rec.macros.size(), 2);
        QCOMPARE(*WordCommands(), commands);
        QVERIFY(TextBuffer.IsEmpty());
    }

    void refusedLastMacroIsAFailure()
    {
        Queue({Command(10, 'a')});
        // Ten characters stay under the threshold, so the only macro is the closing one and its
        // result must count as well.
        rec.refuse = 1;
        QVERIFY(!SendWordCommands());
        QCOMPARE(WordCommands()->size(), 1);
    }

    void noAnswerSendsNothing()
    {
        Queue({Command(10, 'a')});
        rec.answers = false;
        QVERIFY(!SendWordCommands());
        QVERIFY(rec.macros.isEmpty());
        QCOMPARE(WordCommands()->size(), 1);
    }

    void lookupIsMadeOnce()
    {
        // Setting this after Install works because the lookup waits for the first question.
        rec.installed = false;
        QVERIFY(!WordAvailable());
        rec.installed = true; // found later: the first answer holds for the run
        QVERIFY(!WordAvailable());
        Queue({Command(10, 'a')});
        QVERIFY(!SendWordCommands());
        QCOMPARE(rec.lookups, 1);
        // The remembered answer is consulted before a link is opened.
        QCOMPARE(rec.links, 0);
        QCOMPARE(WordCommands()->size(), 1);
    }

    void builtInInterpreterIsThere()
    {
        SetWordServer({});
        InitWordDde();
        QVERIFY(WordAvailable());
        QVERIFY(!WordPath.isEmpty());
        wordbasic::WordBasicServer().SetUseSystemClipboard(false);
        // The first two commands make 9 + 161 = 170 characters and go out together; the other
        // three follow in the closing macro, so the document must survive between macros.
        Queue({"[FileNew]", "[Insert \"" + QString(150, u'q') + "\"]", "[EditSelectAll]", "[EditCut]",
               "[FileClose 2]"});
        QVERIFY(SendWordCommands());
        QCOMPARE(wordbasic::WordBasicServer().LastCut().plain, QString(150, u'q') + u'\n');
        // A command the interpreter does not know makes the send fail.
        Queue({"[FileNew]", "[FileSaveAs]"});
        // Both commands fit in one text of 21 characters, and the refusal keeps both in the list,
        // even the valid one.
        QVERIFY(!SendWordCommands());
        QCOMPARE(WordCommands()->size(), 2);
        wordbasic::WordBasicServer().SetUseSystemClipboard(true);
    }
};

QTEST_MAIN(TstWordLink)
#include "tst_wordlink.moc"
