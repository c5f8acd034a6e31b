// vx_makedb: makes the shipped tables MENDELEV.DB, OUR.DB and CONFIG.DB from
// the text files in data/.
//
//   vx_makedb --elements elements.tsv --compounds compounds.txt --out DIR
//
// Everything is checked before anything is replaced: the tables are built in
// a temporary folder inside DIR and only moved over the old files once all
// three are complete, so a failed run leaves DIR as it was.  Every problem
// found in the text files is reported as "file:line: error: ..." and the run
// ends with exit code 1.

#include "engine/compounds.h"
#include "engine/formula.h"
#include "engine/mendun.h"
#include "engine/schema.h"
#include "platform/table.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <filesystem>
#include <system_error>

using namespace vx;

namespace {

// The picker's grid: rows 1..10 hold the main table, 45 pixels a column in a
// client area 543 pixels wide; rows 11 and 12 the lanthanides and actinides,
// 33 pixels a column.  The places of the labels "Ln*" and "Ac*" stay free.
constexpr int PickerWidth = 543;
// This is the exact count readElements demands of the elements file. MaxElement, without the s, is
// a different constant from the engine headers and appears in the range message of readCompounds.
constexpr int MaxElements = 110;
// Both size limits are compared with QString::size(), so they count UTF-16 units and not bytes: a
// precomposed accented letter counts once although it takes two bytes in the UTF-8 text file.
constexpr int NameFieldSize = 40;
constexpr int CompoundNameSize = 80;

// Gives the last column whose button still fits the picker's width. Integer division counts the
// whole steps left after one button, and the 1 adds that button back. Main rows: (543 - 24 - 46) /
// 45 + 1 = 10 + 1 = 11. Rows 11 and 12: (543 - 24 - 34) / 33 + 1 = 14 + 1 = 15.
int maxColumn(int row)
{
    const bool lower = row > 10;
    const int step = lower ? 33 : 45;
    const int width = lower ? 34 : 46;
    return (PickerWidth - 24 - width) / step + 1;
}

bool isLabelSlot(int row, int col)
{
    return col == 3 && (row == 8 || row == 10);
}

struct Element {
    int line = 0;
    int number = 0;
    QString symbol;
    double mass = 0;
    QString name;
    QString name2;
    int row = 0;
    int col = 0;
    bool left = false;
};

// The name is the formula text itself: readCompounds parses it into the composition, and
// writeCompounds stores both. The braces zero the composition before the parser fills it.
struct Compound {
    int line = 0;
    QString name;
    TComposition composition{};
};

// Prints each problem at once and counts it. The readers carry on after most errors so that one
// run shows as many as possible, and main tests count() after each reader before it goes on. One
// instance serves both text files, so the count is never reset between them.
class Errors {
public:
    void add(const QString &file, int line, const QString &text)
    {
        const QString where = line > 0 ? QStringLiteral("%1:%2").arg(file).arg(line) : file;
        std::fprintf(stderr, "%s: error: %s\n", qPrintable(where), qPrintable(text));
        ++m_count;
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

bool readLines(const QString &path, QStringList &lines, Errors &errors)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        errors.add(path, 0, QStringLiteral("cannot read the file: %1").arg(f.errorString()));
        return false;
    }
    const QByteArray bytes = f.readAll();
    QString text = QString::fromUtf8(bytes);
    // fromUtf8 does not fail on bad bytes, it puts replacement characters in their place. Encoding
    // the text again and comparing it with the input reveals such a change.
    if (text.toUtf8() != bytes) {
        errors.add(path, 0, QStringLiteral("the file is not valid UTF-8"));
        return false;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Blank lines stay in the list, so index + 1 is the line number in the file. A final newline
    // yields one empty last entry, which both readers skip.
    lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return true;
}

bool validSymbol(const QString &s)
{
    if (s.isEmpty() || s.size() > 2)
        return false;
    if (s[0] < QLatin1Char('A') || s[0] > QLatin1Char('Z'))
        return false;
    return s.size() == 1 || (s[1] >= QLatin1Char('a') && s[1] <= QLatin1Char('z'));
}

// Reads the tab-separated element rows below a header line. Rows with errors are still added to
// the result, so the list may be used only when errors.count() is 0 afterwards; main makes sure of
// that.
QList<Element> readElements(const QString &path, Errors &errors)
{
    QList<Element> result;
    QStringList lines;
    if (!readLines(path, lines, errors))
        return result;
    const QString file = QFileInfo(path).fileName();
    const QStringList wanted{MendelevDB::Number, MendelevDB::Element, MendelevDB::Mass, MendelevDB::Name,
                             MendelevDB::Name2,  MendelevDB::Row,     MendelevDB::Col,  MendelevDB::Left};
    QHash<QString, int> column;
    int headerLine = 0;
    QSet<QString> symbols;
    QHash<QPair<int, int>, int> places;

    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString &line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The untrimmed line is split, because trimming it first would drop empty cells at its
        // start and shift the others into wrong columns. The single cells are trimmed instead.
        const QStringList cells = line.split(QLatin1Char('\t'));
        // The first line that is neither blank nor a # comment is the header. Columns are found by
        // name, so their order is free and further columns are ignored; if a name occurs twice,
        // the later column counts.
        if (!headerLine) {
            headerLine = lineNo;
            for (int c = 0; c < cells.size(); ++c)
                column.insert(cells[c].trimmed(), c);
            for (const QString &w : wanted)
                if (!column.contains(w))
                    errors.add(file, lineNo, QStringLiteral("the header has no column \"%1\"").arg(w));
            // Without all the wanted columns no row can be read, so the reader stops here. The
            // test looks at the shared count, which works because this is the first reader main
            // calls and errors is still empty on entry.
            if (errors.count())
                return result;
            continue;
        }
        // A row shorter than the header gives an empty string for the missing cells, which the
        // checks below then report like an empty cell.
        auto cell = [&](const QString &name) {
            const int c = column.value(name);
            return c < cells.size() ? cells[c].trimmed() : QString();
        };
        auto integer = [&](const QString &name, int &value) {
            bool ok = false;
            value = cell(name).toInt(&ok);
            if (!ok)
                errors.add(file, lineNo, QStringLiteral("%1 \"%2\" is no integer").arg(name, cell(name)));
            return ok;
        };
        Element e;
        e.line = lineNo;
        bool ok = integer(MendelevDB::Number, e.number);
        // integer() stands before && ok on purpose: the other way round, a bad Number would skip
        // the parsing of Row and Col, and their errors would go unreported.
        ok = integer(MendelevDB::Row, e.row) && ok;
        ok = integer(MendelevDB::Col, e.col) && ok;
        e.symbol = cell(MendelevDB::Element);
        e.name = cell(MendelevDB::Name);
        e.name2 = cell(MendelevDB::Name2);
        bool massOk = false;
        e.mass = cell(MendelevDB::Mass).toDouble(&massOk);
        const QString left = cell(MendelevDB::Left);

        // Against the line before, so that one gap is reported once.
        const int expected = result.isEmpty() ? 1 : result.last().number + 1;
        // With the numbers 1, 2, 4, 5 the third row is reported, as 3 was expected, but the fourth
        // is not, since 4 + 1 = 5.
        if (ok && e.number != expected)
            errors.add(file, lineNo,
                       QStringLiteral("element %1 where %2 was expected: the elements must be numbered "
                                      "1, 2, 3, ... without gaps")
                           .arg(e.number)
                           .arg(expected));
        if (!validSymbol(e.symbol))
            errors.add(file, lineNo, QStringLiteral("\"%1\" is no element symbol").arg(e.symbol));
        else if (symbols.contains(e.symbol))
            errors.add(file, lineNo, QStringLiteral("the symbol %1 is used twice").arg(e.symbol));
        symbols.insert(e.symbol);
        if (!massOk || e.mass <= 0)
            errors.add(file, lineNo, QStringLiteral("Mass \"%1\" is no positive number").arg(cell(MendelevDB::Mass)));
        if (e.name.isEmpty() || e.name.size() > NameFieldSize)
            errors.add(file, lineNo, QStringLiteral("Name must have 1 to %1 characters").arg(NameFieldSize));
        if (e.name2.isEmpty() || e.name2.size() > NameFieldSize)
            errors.add(file, lineNo, QStringLiteral("Name2 must have 1 to %1 characters").arg(NameFieldSize));
        if (left != QLatin1String("0") && left != QLatin1String("1"))
            errors.add(file, lineNo, QStringLiteral("Left must be 0 or 1, not \"%1\"").arg(left));
        e.left = left == QLatin1String("1");
        // The grid checks need numbers that were really parsed. They form one else-if chain, so a
        // row gets at most one message about its place, and the range is tested before the label
        // slots and the places taken.
        if (ok) {
            if (e.row < 1 || e.row > 12)
                errors.add(file, lineNo, QStringLiteral("Row %1 is outside 1..12").arg(e.row));
            else if (e.col < 1 || e.col > maxColumn(e.row))
                errors.add(file, lineNo,
                           QStringLiteral("Col %1 does not fit the picker in row %2 (1..%3)")
                               .arg(e.col)
                               .arg(e.row)
                               .arg(maxColumn(e.row)));
            else if (isLabelSlot(e.row, e.col))
                errors.add(file, lineNo,
                           QStringLiteral("row %1, column %2 holds the picker's label").arg(e.row).arg(e.col));
            else if (places.contains({e.row, e.col}))
                errors.add(file, lineNo,
                           QStringLiteral("row %1, column %2 is taken by element %3")
                               .arg(e.row)
                               .arg(e.col)
                               .arg(places.value({e.row, e.col})));
            places.insert({e.row, e.col}, e.number);
        }
        result << e;
    }
    // The total is checked on top of the numbering: rows 1 to 109 without a gap pass every check
    // above and are only caught here.
    if (!headerLine)
        errors.add(file, 0, QStringLiteral("the file holds no header line"));
    else if (result.size() != MaxElements)
        errors.add(file, 0, QStringLiteral("%1 elements found, %2 expected").arg(result.size()).arg(MaxElements));
    return result;
}

// Distinct element symbols as the parser would read them, to tell a formula
// with too many elements from one it cannot read at all.
int distinctSymbols(const QString &text)
{
    QSet<QString> seen;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('A') || text[i] > QLatin1Char('Z'))
            continue;
        QString s(text[i]);
        // The lower-case letter is taken together with its capital, and ++i steps over it. "NaCl2"
        // gives Na and Cl, so 2; digits and brackets are passed over, and a repeated symbol counts
        // once.
        if (i + 1 < text.size() && text[i + 1] >= QLatin1Char('a') && text[i + 1] <= QLatin1Char('z'))
            s += text[++i];
        seen.insert(s);
    }
    return seen.size();
}

// Takes one formula per line. ParseFormula looks the symbols up in the element table, so that
// table must have been written and MendDBPath must point to its folder before this is called.
QList<Compound> readCompounds(const QString &path, Errors &errors)
{
    QList<Compound> result;
    QStringList lines;
    if (!readLines(path, lines, errors))
        return result;
    const QString file = QFileInfo(path).fileName();
    QHash<QString, int> seen;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString name = lines[i].trimmed();
        if (name.isEmpty() || name.startsWith(QLatin1Char('#')))
            continue;
        if (name.size() > CompoundNameSize) {
            errors.add(file, lineNo,
                       QStringLiteral("\"%1\" is longer than %2 characters").arg(name).arg(CompoundNameSize));
            continue;
        }
        // Duplicates are found by exact text after trimming, so two spellings of the same
        // substance both pass.
        if (seen.contains(name)) {
            errors.add(file, lineNo,
                       QStringLiteral("\"%1\" is a duplicate of line %2").arg(name).arg(seen.value(name)));
            continue;
        }
        // The name is remembered before it is parsed, so an unreadable formula that occurs twice
        // is reported once as unreadable and then as a duplicate.
        seen.insert(name, lineNo);
        Compound c;
        c.line = lineNo;
        c.name = name;
        if (!ParseFormula(name, c.composition)) {
            // The symbols are counted only after the parser has refused the text, merely to choose
            // the clearer message; the count itself rejects nothing.
            const int n = distinctSymbols(name);
            if (n > 8)
                errors.add(file, lineNo,
                           QStringLiteral("\"%1\" has %2 distinct elements, at most 8 fit").arg(name).arg(n));
            else
                errors.add(file, lineNo, QStringLiteral("\"%1\" is not a formula the parser reads").arg(name));
            continue;
        }
        // Entries with Elem 0 hold no element and are passed over. Each other entry must be an
        // element the balancing code accepts, and each that is not gets its own message.
        for (const TCompositionItem &item : c.composition)
            if (item.Elem != 0 && !IsBalanceElement(item.Elem))
                errors.add(
                    file, lineNo,
                    QStringLiteral("\"%1\" holds element %2, outside 1..%3").arg(name).arg(item.Elem).arg(MaxElement));
        result << c;
    }
    if (result.isEmpty())
        errors.add(file, 0, QStringLiteral("the file holds no compound"));
    return result;
}

// The table is created as a child of owner, which deletes it; callers must not do so. Folder and
// file name have to be set before Open().
Table *openTable(const QString &folder, const QString &file, QObject *owner)
{
    auto *t = new Table(owner);
    t->setDatabaseName(folder);
    t->setTableName(file);
    t->Open();
    return t;
}

void writeElements(const QString &folder, const QList<Element> &elements)
{
    CreateMendelevDB(folder);
    // The owner lives on the stack, so the table is also released when a database call throws and
    // control leaves for the handler in main.
    QObject owner;
    Table &t = *openTable(folder, MendelevDBName, &owner);
    // One transaction spans all the rows, so they are committed together instead of one by one.
    // Each record still needs its own Insert and Post around the field values.
    t.StartTransaction();
    for (const Element &e : elements) {
        t.Insert();
        t.FieldByName(MendelevDB::Number).setAsInteger(e.number);
        t.FieldByName(MendelevDB::Element).setAsString(e.symbol);
        t.FieldByName(MendelevDB::Mass).setAsFloat(e.mass);
        t.FieldByName(MendelevDB::Row).setAsInteger(e.row);
        t.FieldByName(MendelevDB::Col).setAsInteger(e.col);
        t.FieldByName(MendelevDB::Left).setAsBoolean(e.left);
        t.FieldByName(MendelevDB::Name).setAsString(e.name);
        t.FieldByName(MendelevDB::Name2).setAsString(e.name2);
        t.Post();
    }
    t.Commit();
    t.Close();
}

void writeCompounds(const QString &folder, const QList<Compound> &compounds)
{
    CreateOurDB(folder);
    QObject owner;
    Table &t = *openTable(folder, OurDBName, &owner);
    t.StartTransaction();
    for (const Compound &c : compounds) {
        t.Insert();
        t.FieldByName(OurDB::Name).setAsString(c.name);
        SetRecordComposition(t, c.composition);
        t.Post();
    }
    t.Commit();
    t.Close();
}

void writeConfig(const QString &folder)
{
    // Records 1 to 16, one per equation line, all fields blank.
    CreateConfigDB(folder);
    QObject owner;
    Table &t = *openTable(folder, ConfigDBName, &owner);
    // The key is looked up first, so a record that is already there after CreateConfigDB is not
    // inserted a second time.
    for (int n = 1; n <= 16; ++n)
        if (!t.FindKey({n}))
            t.InsertRecord(n);
    t.Close();
}

// Exit code 2 marks a wrong command line, while failures during the work end with 1.
int usage()
{
    std::fprintf(stderr, "usage: vx_makedb --elements FILE --compounds FILE --out FOLDER\n");
    return 2;
}

// What each table looked like when this tool last wrote it: "name hash" lines.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The hash is stored as hex, which contains neither spaces nor newlines, so it can stand in a
    // line of the stamp file that readStamp splits at the space.
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

QHash<QString, QByteArray> readStamp(const QString &path)
{
    // A missing stamp file gives an empty map, and lines that do not split into exactly two parts
    // are ignored, among them the empty piece after the last newline.
    QHash<QString, QByteArray> made;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.size() == 2)
                made.insert(QString::fromUtf8(parts[0]), parts[1]);
        }
    return made;
}

bool writeStamp(const QString &path, const QHash<QString, QByteArray> &made)
{
    // QSaveFile writes to a temporary file and replaces the old stamp only in commit(), which also
    // returns false if an earlier write failed.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (auto it = made.cbegin(); it != made.cend(); ++it)
        f.write(it.key().toUtf8() + ' ' + it.value() + '\n');
    return f.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString elementsPath, compoundsPath, outDir;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        // Every option takes a value, so an argument in last place is an error whatever it says.
        // This also keeps args[++i] below inside the list.
        if (i + 1 >= args.size())
            return usage();
        if (a == QLatin1String("--elements"))
            elementsPath = args[++i];
        else if (a == QLatin1String("--compounds"))
            compoundsPath = args[++i];
        else if (a == QLatin1String("--out"))
            outDir = args[++i];
        else
            return usage();
    }
    if (elementsPath.isEmpty() || compoundsPath.isEmpty() || outDir.isEmpty())
        return usage();

    Errors errors;
    const QList<Element> elements = readElements(elementsPath, errors);
    if (errors.count()) {
        std::fprintf(stderr, "vx_makedb: %d error(s) in %s; no table was written\n", errors.count(),
                     qPrintable(elementsPath));
        return 1;
    }
    // The output folder is made only after the elements have passed, so a faulty elements file
    // does not even create it.
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "vx_makedb: cannot make the folder %s\n", qPrintable(outDir));
        return 1;
    }
    // The temporary folder lies inside the output folder so that both are on one file system,
    // which the rename below needs. Its destructor removes it with whatever is left in it, on the
    // early returns too.
    QTemporaryDir staging(QDir(outDir).filePath(QStringLiteral(".vx_makedb-XXXXXX")));
    if (!staging.isValid()) {
        std::fprintf(stderr, "vx_makedb: cannot make a temporary folder in %s: %s\n", qPrintable(outDir),
                     qPrintable(staging.errorString()));
        return 1;
    }

    const QStringList files{MendelevDBName, OurDBName, ConfigDBName};
    // The order is fixed: the element table must exist before the compounds are parsed, and the
    // compounds must be free of errors before OUR.DB is written. readCompounds is inside the try
    // block because its symbol lookups read the database.
    try {
        writeElements(staging.path(), elements);
        // The parser looks symbols up in the periodic table just written.
        MendDBPath = staging.path();
        SetMendPicker(nullptr);
        ReleaseElementTable();
        const QList<Compound> compounds = readCompounds(compoundsPath, errors);
        ReleaseElementTable();
        if (errors.count()) {
            std::fprintf(stderr, "vx_makedb: %d error(s) in %s; no table was written\n", errors.count(),
                         qPrintable(compoundsPath));
            return 1;
        }
        writeCompounds(staging.path(), compounds);
        writeConfig(staging.path());
        std::printf("vx_makedb: %lld elements, %lld compounds, 16 equation lines\n",
                    static_cast<long long>(elements.size()), static_cast<long long>(compounds.size()));
    } catch (const DatabaseError &e) {
        ReleaseElementTable();
        std::fprintf(stderr, "vx_makedb: database error: %s; no table was written\n", qPrintable(e.message()));
        return 1;
    }

    // All three are complete: move them over the old ones (rename replaces a
    // file at once, never leaving half of one).  OUR.DB and CONFIG.DB hold
    // the user's compounds and saved equation once the program has run from
    // this folder: a table that differs from what the last run made here is
    // the user's work and stays.
    const QString stampPath = QDir(outDir).filePath(QStringLiteral(".vx_makedb-stamp"));
    // The map starts from the old stamp, so a table that is kept below also keeps its old hash. If
    // OUR.DB was made with hash A and the user's changes turned it into B, the stamp still says A
    // and later runs keep the table as well.
    QHash<QString, QByteArray> made = readStamp(stampPath);
    for (const QString &f : files) {
        const QString target = QDir(outDir).filePath(f);
        const bool userTable = f != MendelevDBName;
        // MENDELEV.DB is replaced on every run. For the other two, a table without a stamp entry
        // is compared with an empty value, which the hash of a readable file never equals, so it
        // is kept. A table that is absent is simply put in place.
        if (userTable && QFileInfo::exists(target) && fileHash(target) != made.value(f)) {
            std::printf("vx_makedb: keeping %s, changed since it was made (remove it to get the shipped one)\n",
                        qPrintable(target));
            continue;
        }
        const QString fresh = QDir(staging.path()).filePath(f);
        // The hash has to be taken before the rename, since afterwards nothing is left under the
        // fresh path.
        const QByteArray hash = fileHash(fresh);
        // The error_code form reports a failure through ec instead of throwing, and no handler
        // surrounds this loop.
        std::error_code ec;
        std::filesystem::rename(fresh.toStdString(), target.toStdString(), ec);
        if (ec) {
            std::fprintf(stderr, "vx_makedb: cannot move %s into %s: %s\n", qPrintable(f), qPrintable(outDir),
                         ec.message().c_str());
            return 1;
        }
        made.insert(f, hash);
    }
    // The stamp comes last, so that it records only tables already in place. A failure here ends
    // with 1 although the tables were moved: without their new hashes, the next run would take a
    // changed OUR.DB or CONFIG.DB for the user's work.
    if (!writeStamp(stampPath, made)) {
        std::fprintf(stderr, "vx_makedb: cannot write %s\n", qPrintable(stampPath));
        return 1;
    }
    return 0;
}
