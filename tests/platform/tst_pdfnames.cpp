// The names of new PDF files: made from the time, in the documents folder,
// never that of a file already there.

#include "platform/printer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

// Checks the file name proposed for a new PDF, using a fixed time and a temporary home folder so
// that neither the clock nor the user's own files matter. Each row lists what Documents already
// holds and the name that must come out.
class TestPdfNames : public QObject {
    Q_OBJECT
private slots:
    void newName_data();
    void newName();
};

void TestPdfNames::newName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    // 5 March 2024, 14:25:01, with each part padded by zeros.
    QTest::newRow("free") << QStringList() << QStringLiteral("vobrenix-2024-03-05-142501.pdf");
    QTest::newRow("taken") << QStringList{QStringLiteral("vobrenix-2024-03-05-142501.pdf")}
                           << QStringLiteral("vobrenix-2024-03-05-142501-2.pdf");
    // Numbering starts at 2 and goes up until a name is free.
    QTest::newRow("taken twice") << QStringList{QStringLiteral("vobrenix-2024-03-05-142501.pdf"),
                                                QStringLiteral("vobrenix-2024-03-05-142501-2.pdf")}
                                 << QStringLiteral("vobrenix-2024-03-05-142501-3.pdf");
    // The trailing slash tells newName() to create a folder; a folder blocks a name just as a file
    // does.
    QTest::newRow("a folder of that name") << QStringList{QStringLiteral("vobrenix-2024-03-05-142501.pdf/")}
                                           << QStringLiteral("vobrenix-2024-03-05-142501-2.pdf");
}

void TestPdfNames::newName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // A user-dirs.dirs file in the configuration folder could move the documents folder elsewhere;
    // this folder has none.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    const QDir documents(home.filePath(QStringLiteral("Documents")));
    QVERIFY(documents.mkpath(QStringLiteral(".")));
    for (const QString &name : existing) {
        if (name.endsWith(QLatin1Char('/'))) {
            QVERIFY(documents.mkpath(name));
            continue;
        }
        QFile f(documents.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString name = NewPdfFileName(QDateTime(QDate(2024, 3, 5), QTime(14, 25, 1)));
    // Restored before the comparison, since a failing QCOMPARE would return early.
    qputenv("HOME", oldHome);
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(name, documents.filePath(expected));
}

QTEST_GUILESS_MAIN(TestPdfNames)
#include "tst_pdfnames.moc"
