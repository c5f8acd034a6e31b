/*
 * Gives cursor access to an SQLite file that holds a single table, walked in the order of its key
 * fields with the rowid as last tie-breaker. Opening reads the field definitions and key from the
 * file's schema, prepares the statements and stands on the first record. The current record lives
 * in one list of values: moves fill it, fields convert to and from it, and posting writes it back.
 * Moves first post a pending edit. Blocks read ahead and remembered key searches stay in use only
 * while a write counter, shared per file within the process, is unchanged.
 */
#include "platform/table.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace vx {

namespace {

// CreateFile gives the key's index this name and Open looks the key fields up by it, so changing
// it would leave existing files without their key order.
const QString PrimaryIndexName = QStringLiteral("PrimaryIndex");

// Doubling inner quotes keeps a name from ending its own quoting: a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The declared types written here must stay readable by defFromDeclared, which turns them back
// into field types when the file is opened. A text field with size 0 or less becomes VARCHAR(255).
QString typeName(const FieldDef &f)
{
    switch (f.type) {
    case FieldType::String: return QStringLiteral("VARCHAR(%1)").arg(f.size > 0 ? f.size : 255);
    case FieldType::SmallInt: return QStringLiteral("SMALLINT");
    case FieldType::Integer: return QStringLiteral("INTEGER");
    case FieldType::Float: return QStringLiteral("DOUBLE");
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    }
    return QStringLiteral("VARCHAR(255)");
}

// Reads a declared column type regardless of case and outer blanks: "varchar(20)" gives a String
// of size 20. A type it does not recognise becomes a String of size 255, so such a column still
// opens.
FieldDef defFromDeclared(const QString &name, const QString &declared)
{
    const QString t = declared.trimmed().toUpper();
    FieldDef f{name, FieldType::String, 255};
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    if (const auto m = varchar.match(t); m.hasMatch()) {
        f.size = m.captured(1).toInt();
    } else if (t == QLatin1String("SMALLINT")) {
        f.type = FieldType::SmallInt;
    } else if (t == QLatin1String("INTEGER")) {
        f.type = FieldType::Integer;
    } else if (t == QLatin1String("DOUBLE") || t == QLatin1String("REAL")) {
        f.type = FieldType::Float;
    } else if (t == QLatin1String("BOOLEAN")) {
        f.type = FieldType::Boolean;
    }
    return f;
}

// Number texts are read with "." or "," as the decimal separator.
bool parseReal(const QString &text, double &value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    value = t.toDouble(&ok);
    // Only the first comma is replaced, and only after the plain reading failed: "1,5" gives 1.5,
    // while "1,234,5" becomes "1.234,5" and is refused.
    if (!ok && t.contains(QLatin1Char(','))) {
        t.replace(t.indexOf(QLatin1Char(',')), 1, QLatin1Char('.'));
        value = t.toDouble(&ok);
    }
    return ok && std::isfinite(value);
}

// Fifteen significant digits hide binary rounding noise: the sum of 0.1 and 0.2 reads "0.3".
QString realText(double v)
{
    return QString::number(v, 'g', 15);
}

// Qt finds connections by name across the whole process, so each one needs a name of its own, even
// when two tables open the same file.
QAtomicInt connectionCounter;

// How many records a read-ahead asks for: few at first, so that a walk that
// stops early reads little, more as the walk goes on.
constexpr int FirstAheadBlock = 16;
// Blocks double from 16 up to this limit, which is reached after six doublings.
constexpr int LargestAheadBlock = 1024;
// How many key searches a read-only table remembers before it starts anew.
constexpr int LargestKeyMemo = 4096;

// One write counter per file, shared by every table of this process that
// has the file open.
std::shared_ptr<std::atomic<quint64>> FileVersionCounter(const QString &path)
{
    // The map holds weak pointers, so a counter lives only as long as a table that uses it. A
    // later one starts again at 0, which is harmless because closing a table also discards what it
    // had read under the old numbers.
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<std::atomic<quint64>>> counters;
    const QMutexLocker lock(&mutex);
    std::weak_ptr<std::atomic<quint64>> &slot = counters[path];
    if (auto counter = slot.lock())
        return counter;
    auto counter = std::make_shared<std::atomic<quint64>>(0);
    slot = counter;
    return counter;
}

} // namespace

// ---------------------------------------------------------------- Field

QVariant &Field::raw() const
{
    // A closed table has an empty value list, so this check has to come before the index is used.
    m_table->requireActive();
    return m_table->m_values[m_index];
}

bool Field::IsNull() const
{
    return raw().isNull();
}

// Null reads as an empty string, so only IsNull tells it from empty text. The words given for a
// Boolean are accepted again by setAsString.
QString Field::AsString() const
{
    const QVariant &v = raw();
    if (v.isNull())
        return {};
    switch (m_def.type) {
    case FieldType::String: return v.toString();
    case FieldType::SmallInt:
    case FieldType::Integer: return QString::number(v.toLongLong());
    case FieldType::Float: return realText(v.toDouble());
    case FieldType::Boolean: return v.toLongLong() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return v.toString();
}

int Field::AsInteger() const
{
    const QVariant &v = raw();
    if (v.isNull())
        return 0;
    switch (m_def.type) {
    case FieldType::String: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return 0;
        bool ok = false;
        const int n = t.toInt(&ok);
        // Text has to be a whole number that fits an int; "12.5" is refused rather than rounded,
        // unlike the value of a Float field.
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(t));
        return n;
    }
    case FieldType::Float: {
        const double d = v.toDouble();
        // Written as a negated comparison so that NaN is refused too. What passes still fits after
        // rounding: 2147483646.7 becomes 2147483647. Halves round away from zero, so 2.5 gives 3
        // and -2.5 gives -3.
        if (!(std::fabs(d) < 2147483647.0))
            throw ConversionError(QStringLiteral("%1 is out of the integer range").arg(realText(d)));
        return int(std::lround(d));
    }
    default: return int(v.toLongLong());
    }
}

double Field::AsFloat() const
{
    const QVariant &v = raw();
    if (v.isNull())
        return 0.0;
    if (m_def.type == FieldType::String) {
        const QString t = v.toString();
        if (t.trimmed().isEmpty())
            return 0.0;
        double d = 0;
        if (!parseReal(t, d))
            throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(t));
        return d;
    }
    return v.toDouble();
}

bool Field::AsBoolean() const
{
    const QVariant &v = raw();
    if (v.isNull())
        return false;
    if (m_def.type == FieldType::String) {
        const QString t = v.toString().trimmed().toLower();
        if (t.isEmpty() || t == QLatin1String("false") || t == QLatin1String("f") || t == QLatin1String("0"))
            return false;
        if (t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1"))
            return true;
        throw ConversionError(QStringLiteral("'%1' is not a valid boolean value").arg(t));
    }
    // Compared as a double, because going through an integer could turn a small fraction into 0
    // and thus into false.
    if (m_def.type == FieldType::Float)
        return v.toDouble() != 0.0;
    return v.toLongLong() != 0;
}

// The setters of every type end here, so the edit-mode check and the change signal apply to them
// all. The value must already suit the field's type, as nothing is converted at this point.
void Field::store(const QVariant &value)
{
    m_table->requireActive();
    if (m_table->m_state != Table::State::Edit && m_table->m_state != Table::State::Insert)
        throw DatabaseError(QStringLiteral("%1: not in edit or insert mode").arg(m_table->TableName()));
    QVariant &slot = m_table->m_values[m_index];
    // Storing an equal value stays silent, so fieldChanged means a real change. The null flags are
    // compared as well, so that a switch between null and a value that compares equal still
    // counts.
    if (slot == value && slot.isNull() == value.isNull())
        return;
    slot = value;
    emit m_table->fieldChanged(m_index);
}

void Field::Clear()
{
    store(QVariant());
}

void Field::setAsString(const QString &value)
{
    switch (m_def.type) {
    // Text longer than the field is cut without an error: "ABCDE" in a field of size 3 is stored
    // as "ABC". A size of 0 or less means no limit.
    case FieldType::String: store(m_def.size > 0 && value.size() > m_def.size ? value.left(m_def.size) : value); return;
    case FieldType::SmallInt:
    case FieldType::Integer: {
        const QString t = value.trimmed();
        // Blank text in a numeric or Boolean field means null, not zero or false.
        if (t.isEmpty()) {
            store(QVariant());
            return;
        }
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(value));
        // Going through setAsInteger applies the range of the field: "40000" parses, but a
        // SmallInt field refuses it.
        setAsInteger(n);
        return;
    }
    case FieldType::Float: {
        if (value.trimmed().isEmpty()) {
            store(QVariant());
            return;
        }
        double d = 0;
        if (!parseReal(value, d))
            throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(value));
        store(d);
        return;
    }
    // Booleans are kept as the integers 1 and 0, the form in which the readers expect them.
    case FieldType::Boolean: {
        const QString t = value.trimmed().toLower();
        if (t.isEmpty())
            store(QVariant());
        else if (t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1"))
            store(1);
        else if (t == QLatin1String("false") || t == QLatin1String("f") || t == QLatin1String("0"))
            store(0);
        else
            throw ConversionError(QStringLiteral("'%1' is not a valid boolean value").arg(value));
        return;
    }
    }
}

void Field::setAsInteger(qint64 value)
{
    switch (m_def.type) {
    // As text the number is subject to the field's size like any other string.
    case FieldType::String: setAsString(QString::number(value)); return;
    case FieldType::SmallInt:
        if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
            throw ConversionError(QStringLiteral("%1 is out of the range of field %2").arg(value).arg(m_def.name));
        store(value);
        return;
    case FieldType::Integer:
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            throw ConversionError(QStringLiteral("%1 is out of the range of field %2").arg(value).arg(m_def.name));
        store(value);
        return;
    case FieldType::Float: store(double(value)); return;
    case FieldType::Boolean: store(value != 0 ? 1 : 0); return;
    }
}

void Field::setAsFloat(double value)
{
    if (!std::isfinite(value))
        throw ConversionError(QStringLiteral("%1 is not a valid value for field %2").arg(value).arg(m_def.name));
    switch (m_def.type) {
    case FieldType::String: setAsString(realText(value)); return;
    case FieldType::SmallInt:
    case FieldType::Integer:
        // The bound lies below the 64-bit limit of about 9.22e18, so llround has a defined result;
        // setAsInteger then applies the field's own, narrower range.
        if (!(std::fabs(value) < 9.0e18))
            throw ConversionError(QStringLiteral("%1 is out of the range of field %2").arg(value).arg(m_def.name));
        setAsInteger(std::llround(value));
        return;
    case FieldType::Float: store(value); return;
    case FieldType::Boolean: store(value != 0.0 ? 1 : 0); return;
    }
}

void Field::setAsBoolean(bool value)
{
    if (m_def.type == FieldType::String)
        setAsString(value ? QStringLiteral("True") : QStringLiteral("False"));
    else if (m_def.type == FieldType::Float)
        store(value ? 1.0 : 0.0);
    else
        store(value ? 1 : 0);
}

// ---------------------------------------------------------------- Table

struct Table::Queries {
    // The statements of one open table, prepared once by Open and rebound at each use. The update,
    // insert and remove statements are prepared only when the table is writable. The whole set has
    // to be deleted before its connection is removed.
    QSqlQuery first, next, byRow, count, any, update, insert, remove, last;
    QList<std::shared_ptr<QSqlQuery>> findByCount; // index i: FindKey with i+1 values
};

Table::Table(QObject *parent) : QObject(parent) {}

// Closing posts a pending record and may throw; an exception leaving a destructor would end the
// program.
Table::~Table()
{
    try {
        Close();
    } catch (...) {
        // A pending record that cannot be written when the table goes away
        // has nowhere left to report to.
    }
}

QString Table::FilePath() const
{
    if (m_folder.isEmpty())
        return m_fileName;
    // QDir leaves an absolute file name as it is, so the folder matters only for relative names.
    return QDir(m_folder).filePath(m_fileName);
}

void Table::fail(const QString &what, const QString &detail) const
{
    throw DatabaseError(QStringLiteral("%1 (%2): %3").arg(what, m_fileName, detail));
}

void Table::exec(QSqlQuery &q) const
{
    if (!q.exec())
        fail(QStringLiteral("Database error"), q.lastError().text());
}

void Table::requireActive() const
{
    if (m_state == State::Inactive)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset (%1)").arg(m_fileName));
}

void Table::requireWritable() const
{
    requireActive();
    if (m_readOnly)
        throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset (%1)").arg(m_fileName));
}

void Table::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

// The rowid comes first, so field i is found in result column i + 1; loadRow and fillAhead count
// on this layout.
QString Table::selectList() const
{
    QStringList cols{QStringLiteral("rowid")};
    for (const FieldDef &f : m_defs)
        cols << quoted(f.name);
    return cols.join(QLatin1Char(','));
}

// Ending with the rowid gives records with equal keys, or a table without a key, a definite order.
// The columns must match those compared by the next statement, or a walk could skip or repeat
// records. Descending turns every column round, so its first row is the last record of the normal
// order.
QString Table::orderBy(bool descending) const
{
    QStringList cols;
    for (const QString &f : m_indexFields)
        cols << quoted(f) + (descending ? QStringLiteral(" DESC") : QString());
    cols << (descending ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return QStringLiteral(" ORDER BY ") + cols.join(QLatin1Char(','));
}

// Everything is set up while the table still counts as inactive, so a failure part-way leaves it
// closed. On an open table the call does nothing.
void Table::Open()
{
    if (Active())
        return;
    const QString path = FilePath();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(QStringLiteral("File %1 not found").arg(path));

    m_connection = QStringLiteral("vx_table_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(m_connection);
            throw DatabaseError(QStringLiteral("The SQLite database driver is not available"));
        }
        // A URI with an explicit mode: SQLite must never create a missing file.
        QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        url.setQuery(m_readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        // Without the URI option the driver would take the whole address, mode included, for a
        // plain file name. The timeout lets SQLite wait up to five seconds for a lock held by
        // another connection before it reports the file as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000")
                             + (m_readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        if (!db.open()) {
            const QString err = db.lastError().text();
            // The handle has to let go of the connection before removeDatabase, since Qt requires
            // that no handle still uses it.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            fail(QStringLiteral("Cannot open"), err);
        }
    }
    try {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        QSqlQuery q(db);
        // SQLite's own tables are left out of the count. A file with an AUTOINCREMENT column holds
        // sqlite_sequence as well, and would otherwise seem to have two tables.
        q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
        exec(q);
        QStringList tables;
        while (q.next())
            tables << q.value(0).toString();
        if (tables.size() != 1)
            fail(QStringLiteral("Not a table file"), QStringLiteral("expected one table, found %1").arg(tables.size()));
        m_sqlTable = tables.first();

        m_defs.clear();
        m_identity.clear();
        q.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
        q.addBindValue(m_sqlTable);
        exec(q);
        while (q.next()) {
            m_defs << defFromDeclared(q.value(0).toString(), q.value(1).toString());
            // In SQLite an INTEGER primary key column is another name for the rowid. It is
            // remembered as the identity so that inserts and updates leave it out and SQLite
            // assigns its value.
            if (q.value(2).toInt() == 1 && m_defs.last().type == FieldType::Integer)
                m_identity = m_defs.last().name;
        }
        m_indexFields.clear();
        // seqno is the position of a column within the index, which may differ from its position
        // in the table.
        q.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        q.addBindValue(PrimaryIndexName);
        exec(q);
        while (q.next())
            m_indexFields << q.value(0).toString();
        // Without that index the identity is the key. With neither, the order is by rowid alone
        // and FindKey accepts no values at all.
        if (m_indexFields.isEmpty() && !m_identity.isEmpty())
            m_indexFields << m_identity;

        // The key fields' positions in the record, in key order: Next binds its starting point
        // through them and Post fills blank keys.
        m_indexPos.clear();
        for (const QString &f : m_indexFields)
            m_indexPos << FieldNames().indexOf(f);
        m_fields.clear();
        for (int i = 0; i < m_defs.size(); ++i)
            m_fields.append(Field(this, i, m_defs[i]));

        // Held by a smart pointer until every statement is prepared, so a failure destroys them
        // before the handler below removes the connection.
        auto queries = std::make_unique<Queries>();
        const QString base = QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + quoted(m_sqlTable);
        auto prepare = [&db](QSqlQuery &q, const QString &sql) {
            q = QSqlQuery(db);
            // Rows are read once from front to back, so the driver need not keep those already
            // passed. This has to be set before the statement is prepared.
            q.setForwardOnly(true);
            if (!q.prepare(sql))
                throw DatabaseError(QStringLiteral("Cannot prepare %1: %2").arg(sql, q.lastError().text()));
        };
        // First and Next read a block of records ahead (LIMIT ?).
        prepare(queries->first, base + orderBy() + QStringLiteral(" LIMIT ?"));
        QStringList keyCols;
        for (const QString &f : m_indexFields)
            keyCols << quoted(f);
        keyCols << QStringLiteral("rowid");
        QStringList marks(keyCols.size(), QStringLiteral("?"));
        // Comparing whole rows continues right after the current record, even among equal keys.
        // With NAME as the key, standing on ("Lee", 7), the condition ("NAME", rowid) > ("Lee", 7)
        // finds ("Lee", 9) before ("Mills", 2).
        prepare(queries->next, base + QStringLiteral(" WHERE (") + keyCols.join(QLatin1Char(','))
                                   + QStringLiteral(") > (") + marks.join(QLatin1Char(',')) + QStringLiteral(")")
                                   + orderBy() + QStringLiteral(" LIMIT ?"));
        prepare(queries->byRow, base + QStringLiteral(" WHERE rowid = ?"));
        prepare(queries->count, QStringLiteral("SELECT COUNT(*) FROM ") + quoted(m_sqlTable));
        prepare(queries->any,
                QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + quoted(m_sqlTable) + QStringLiteral(")"));
        prepare(queries->last, base + orderBy(true) + QStringLiteral(" LIMIT 1"));
        if (!m_readOnly) {
            // Both lists follow the field order without the identity. Post binds its values in
            // exactly that order, with the rowid added last for an update.
            QStringList cols, sets;
            for (const FieldDef &f : m_defs) {
                if (f.name == m_identity)
                    continue;
                cols << quoted(f.name);
                sets << quoted(f.name) + QStringLiteral(" = ?");
            }
            prepare(queries->update, QStringLiteral("UPDATE ") + quoted(m_sqlTable) + QStringLiteral(" SET ")
                                         + sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE rowid = ?"));
            prepare(queries->insert, QStringLiteral("INSERT INTO ") + quoted(m_sqlTable) + QStringLiteral(" (")
                                         + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                                         + QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','))
                                         + QStringLiteral(")"));
            prepare(queries->remove,
                    QStringLiteral("DELETE FROM ") + quoted(m_sqlTable) + QStringLiteral(" WHERE rowid = ?"));
        }
        // One search per number of leading key fields. With a key of A and B, one value finds the
        // first record with that A in key order, and two values compare both.
        for (int n = 1; n <= m_indexFields.size(); ++n) {
            QStringList conds;
            for (int i = 0; i < n; ++i)
                conds << quoted(m_indexFields[i]) + QStringLiteral(" = ?");
            auto fq = std::make_shared<QSqlQuery>();
            prepare(*fq, base + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")) + orderBy()
                             + QStringLiteral(" LIMIT 1"));
            queries->findByCount << fq;
        }
        m_q = queries.release();
    } catch (...) {
        m_defs.clear();
        m_fields.clear();
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
        m_connection.clear();
        throw;
    }
    // The list gets its full length here, because loadRow assigns to its places without adding
    // any.
    m_values = QVector<QVariant>(m_defs.size());
    m_rowId = 0;
    m_eof = true;
    // The canonical path makes different spellings of one file, symbolic links included, share a
    // counter.
    m_fileVersion = FileVersionCounter(info.canonicalFilePath());
    dropAhead();
    // First refuses an inactive table, so the state changes before it. Handlers of stateChanged
    // therefore run while no record is loaded yet.
    setState(State::Browse);
    First();
}

void Table::Close()
{
    if (!Active())
        return;
    try {
        autoPost();
    } catch (...) {
        Cancel();
        setState(State::Inactive);
        throw;
    }
    // A transaction still open is undone, together with a record that was posted into it just
    // above.
    if (m_inTransaction)
        Rollback();
    if (m_readOpen)
        QSqlDatabase::database(m_connection, false).commit();
    m_readOpen = false;
    m_readDepth = 0;
    dropAhead();
    m_memo.clear();
    m_fileVersion.reset();
    // The statements go before their connection is closed and removed, as they still refer to it.
    delete m_q;
    m_q = nullptr;
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_fields.clear();
    m_values.clear();
    m_rowId = 0;
    m_eof = true;
    setState(State::Inactive);
}

void Table::loadRow(const QSqlQuery &q)
{
    m_rowId = q.value(0).toLongLong();
    for (int i = 0; i < m_defs.size(); ++i)
        m_values[i] = q.value(i + 1);
}

// Returns false and leaves the current record alone when the row does not exist. Finishing the
// query resets the statement; left open, it could keep a read lock on the file and hold up
// writers.
bool Table::loadRowId(qint64 rowId)
{
    QSqlQuery &q = m_q->byRow;
    q.addBindValue(rowId);
    exec(q);
    const bool found = q.next();
    if (found)
        loadRow(q);
    q.finish();
    return found;
}

void Table::clearRow()
{
    m_rowId = 0;
    m_values.fill(QVariant());
    m_eof = true;
}

// Called before the cursor moves, so leaving an edited record saves it. When the post fails the
// exception stops the move, and the edit stays pending.
void Table::autoPost()
{
    if (m_state == State::Edit || m_state == State::Insert)
        Post();
}

// Takes the rows of an executed query into memory and stands on the first. With no row it returns
// false and leaves the current record as it was, which Next relies on to stay on the last record.
bool Table::fillAhead(QSqlQuery &q, int count)
{
    dropAhead();
    m_ahead.reserve(count);
    const int n = int(m_defs.size());
    while (q.next()) {
        AheadRow row{q.value(0).toLongLong(), QVector<QVariant>(n)};
        for (int i = 0; i < n; ++i)
            row.values[i] = q.value(i + 1);
        m_ahead.append(std::move(row));
    }
    q.finish();
    // Fewer rows than asked for means the end was reached: 10 of 16 proves it. Exactly 16 does
    // not, so one more query is needed to find out.
    m_aheadToEnd = m_ahead.size() < count;
    m_aheadVersion = m_fileVersion->load();
    if (m_ahead.isEmpty())
        return false;
    m_aheadPos = 0;
    m_rowId = m_ahead.first().rowId;
    m_values = m_ahead.first().values;
    return true;
}

bool Table::aheadUsable() const
{
    // Only while the cursor still stands where the read-ahead put it and no
    // table of this process has written the file since it was read.
    return m_aheadPos >= 0 && m_aheadPos < m_ahead.size() && m_state == State::Browse
           && m_ahead[m_aheadPos].rowId == m_rowId && m_aheadVersion == m_fileVersion->load();
}

// Called once a commit has succeeded. Each table of this process on the same file then finds its
// read-ahead or key memo out of date; writes by other processes do not move the counter.
void Table::noteWritten()
{
    m_fileVersion->fetch_add(1);
}

void Table::First()
{
    requireActive();
    autoPost();
    QSqlQuery &q = m_q->first;
    m_aheadBlock = FirstAheadBlock;
    q.addBindValue(m_aheadBlock);
    exec(q);
    // An empty table leaves no record and the end flag set; recordChanged is sent in that case
    // too.
    if (fillAhead(q, m_aheadBlock))
        m_eof = false;
    else
        clearRow();
    emit recordChanged();
}

void Table::Next()
{
    requireActive();
    autoPost();
    // A rowid of 0 stands for no current record, so there is no place to continue from.
    if (m_rowId == 0) {
        m_eof = true;
        return;
    }
    if (aheadUsable()) {
        if (m_aheadPos + 1 < m_ahead.size()) {
            ++m_aheadPos;
            m_rowId = m_ahead[m_aheadPos].rowId;
            m_values = m_ahead[m_aheadPos].values;
            m_eof = false;
            emit recordChanged();
            return;
        }
        if (m_aheadToEnd) {
            // Read to the last record, and nothing written since.
            m_eof = true;
            return;
        }
        // The walk used up a whole block, so the next one is twice as large. First reads 16
        // records, the 16th Next asks for 32, a later one for 64.
        m_aheadBlock = qMin(2 * m_aheadBlock, LargestAheadBlock);
    } else {
        // After a search, a write or another jump the walk starts again with a small block.
        m_aheadBlock = FirstAheadBlock;
    }
    // The current key values and rowid are the starting point, so the record itself need not exist
    // any more; Delete makes use of that.
    QSqlQuery &q = m_q->next;
    for (int pos : m_indexPos)
        q.addBindValue(m_values[pos]);
    q.addBindValue(m_rowId);
    q.addBindValue(m_aheadBlock);
    exec(q);
    if (fillAhead(q, m_aheadBlock)) {
        m_eof = false;
        emit recordChanged();
    } else {
        m_eof = true;
    }
}

// Accepts the leading key values, from one up to the whole key. A miss returns false, sends no
// signal and leaves the cursor and the end flag alone, though a pending edit has been posted by
// then.
bool Table::FindKey(const QVariantList &keyValues)
{
    requireActive();
    autoPost();
    if (keyValues.isEmpty() || keyValues.size() > m_q->findByCount.size())
        throw DatabaseError(QStringLiteral("%1: wrong number of key values").arg(m_fileName));
    // A read-only table remembers what its key searches found, for as long
    // as no table of this process writes the file.
    QString memoKey;
    if (m_readOnly) {
        // The memo is emptied as a whole, either because the file was written or because 4096
        // searches are stored.
        if (m_memoVersion != m_fileVersion->load() || m_memo.size() >= LargestKeyMemo) {
            m_memo.clear();
            m_memoVersion = m_fileVersion->load();
        }
        // The type number keeps the integer 1 apart from the text "1", and the closing null
        // character keeps ("ab", "c") apart from ("a", "bc").
        for (const QVariant &v : keyValues)
            memoKey += QString::number(v.typeId()) + QLatin1Char(':') + v.toString() + QChar(0);
        const auto it = m_memo.constFind(memoKey);
        if (it != m_memo.constEnd()) {
            if (!it->found)
                return false;
            dropAhead();
            m_rowId = it->rowId;
            m_values = it->values;
            m_eof = false;
            emit recordChanged();
            return true;
        }
    }
    QSqlQuery &q = *m_q->findByCount[keyValues.size() - 1];
    for (const QVariant &v : keyValues)
        q.addBindValue(v);
    exec(q);
    const bool found = q.next();
    if (found) {
        dropAhead();
        loadRow(q);
        m_eof = false;
    }
    q.finish();
    // Misses are remembered too, so repeating one costs no query. This comes before recordChanged,
    // whose handlers could move the cursor and have another record stored under this key.
    if (m_readOnly)
        m_memo.insert(memoKey, found ? KeyMemo{true, m_rowId, m_values} : KeyMemo{false, 0, {}});
    if (found)
        emit recordChanged();
    return found;
}

// Rereads the current row from the file. During an edit or insert it does nothing, as it would
// overwrite the values being entered.
void Table::Refresh()
{
    requireActive();
    if (m_state != State::Browse || m_rowId == 0)
        return;
    dropAhead();
    loadRowId(m_rowId);
    emit recordChanged();
}

int Table::RecordCount() const
{
    requireActive();
    QSqlQuery &q = m_q->count;
    exec(q);
    const int n = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    return n;
}

// EXISTS stops at the first row, which is cheaper than counting a large table just to compare with
// 0.
bool Table::IsEmpty() const
{
    requireActive();
    QSqlQuery &q = m_q->any;
    exec(q);
    const bool any = q.next() && q.value(0).toInt() != 0;
    q.finish();
    return !any;
}

void Table::Edit()
{
    requireWritable();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    // With no record to edit, as in an empty table, editing begins a new one.
    if (m_rowId == 0) {
        Insert();
        return;
    }
    m_saved = m_values;
    setState(State::Edit);
}

void Table::Insert()
{
    requireWritable();
    autoPost();
    // With three fields the saved list holds four entries, the last being the old rowid. Cancel
    // takes that off first and then restores the values. The rowid itself stays unchanged until
    // the new record is posted.
    m_saved = m_values;
    m_saved.append(m_rowId); // where to return on Cancel
    dropAhead();
    m_values.fill(QVariant());
    setState(State::Insert);
    emit recordChanged();
}

void Table::beginWrite()
{
    // Inside a read transaction the write joins it and is committed at once
    // by endWrite.
    if (m_inTransaction || m_readOpen)
        return;
    if (!QSqlDatabase::database(m_connection, false).transaction())
        fail(QStringLiteral("Cannot start a transaction"),
             QSqlDatabase::database(m_connection, false).lastError().text());
}

// Success leaves the transaction open, and the caller has to finish it with endWrite(true). After
// a failure inside StartTransaction only this statement is lost; the earlier writes stay for the
// caller to commit or roll back.
void Table::execWrite(QSqlQuery &q, const QString &what)
{
    beginWrite();
    if (!q.exec()) {
        const QString err = q.lastError().text();
        q.finish();
        endWrite(false);
        fail(what, err);
    }
}

// Ends the transaction of a single write. Within StartTransaction it does nothing, which is why
// Commit and Rollback clear their flag before calling it.
void Table::endWrite(bool ok)
{
    if (m_inTransaction)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString err;
    if (ok) {
        if (db.commit()) {
            noteWritten();
        } else {
            // The message is taken before the rollback, which could replace it.
            err = db.lastError().text();
            db.rollback();
        }
    } else {
        db.rollback();
    }
    // The commit or rollback also ended the read transaction that the write had joined, so a new
    // one is begun for the reads still to come. If that fails after a failed commit, the commit's
    // error is the one reported.
    if (m_readOpen && !db.transaction()) {
        m_readOpen = false;
        if (err.isEmpty())
            fail(QStringLiteral("Cannot start a transaction"), db.lastError().text());
    }
    if (!err.isEmpty())
        fail(QStringLiteral("Cannot commit"), err);
}

void Table::Post()
{
    requireActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    requireWritable();
    // Cleared before the signal, so only a refusal made by this round of handlers stops the post.
    m_refusal.clear();
    emit beforePost();
    if (!m_refusal.isEmpty()) {
        const QString why = m_refusal;
        m_refusal.clear();
        throw DatabaseError(why);
    }
    // What ran before the post may have dropped or deleted the record.
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // Key fields are never left blank, so the index order stays total.
    for (int i : m_indexPos) {
        // A null in the key would also make the row comparison in Next yield null, and the walk
        // would stop there. The identity may stay null because it is not written.
        if (m_values[i].isNull() && m_defs[i].name != m_identity)
            m_values[i] = m_defs[i].type == FieldType::String ? QVariant(QString()) : QVariant(0);
    }
    QSqlQuery &q = m_state == State::Edit ? m_q->update : m_q->insert;
    for (int i = 0; i < m_defs.size(); ++i) {
        if (m_defs[i].name != m_identity)
            q.addBindValue(m_values[i]);
    }
    if (m_state == State::Edit)
        q.addBindValue(m_rowId);
    dropAhead();
    execWrite(q, QStringLiteral("Cannot post the record"));
    // The new id is read before finish, which makes the query inactive.
    if (m_state == State::Insert)
        m_rowId = q.lastInsertId().toLongLong();
    q.finish();
    // Inside a transaction the write counts once it is committed.
    endWrite(true);
    m_saved.clear();
    setState(State::Browse);
    m_eof = false;
    // Rereading shows the record as SQLite stored it, with the identity it assigned. Handlers of
    // afterPost therefore see the final values.
    Refresh();
    emit afterPost();
}

void Table::Cancel()
{
    if (m_state == State::Edit) {
        m_values = m_saved;
    } else if (m_state == State::Insert) {
        const qint64 back = m_saved.isEmpty() ? 0 : m_saved.takeLast().toLongLong();
        m_values = m_saved;
        m_rowId = back;
        // When the saved values do not match the field count, the record becomes all nulls, so
        // that each field still has its place.
        if (m_values.size() != m_defs.size())
            m_values = QVector<QVariant>(m_defs.size());
    } else {
        return;
    }
    m_saved.clear();
    setState(State::Browse);
    emit recordChanged();
}

void Table::Delete()
{
    requireWritable();
    if (m_state == State::Insert) {
        Cancel();
        return;
    }
    // Restores the stored key values before the record goes: Next searches from them below, and an
    // edited key would lead it to the wrong place.
    if (m_state == State::Edit)
        Cancel();
    if (m_rowId == 0)
        throw DatabaseError(QStringLiteral("%1: cannot perform this operation on an empty dataset").arg(m_fileName));
    const qint64 gone = m_rowId;
    QSqlQuery &q = m_q->remove;
    q.addBindValue(gone);
    dropAhead();
    execWrite(q, QStringLiteral("Cannot delete the record"));
    q.finish();
    endWrite(true);
    m_deletedRowId = gone;
    // Stand on the record that followed, else on the new last one.
    Next();
    // The rowid is unchanged only if nothing followed. With keys 1, 2 and 3, deleting 2 moves to
    // 3. Deleting 3 then loads the last record, 1, and sets the end flag, so a loop that runs
    // until the end stops.
    if (m_rowId == gone) {
        QSqlQuery &last = m_q->last;
        exec(last);
        if (last.next()) {
            loadRow(last);
            m_eof = true;
        } else {
            clearRow();
        }
        last.finish();
        emit recordChanged();
    }
    emit afterDelete();
}

void Table::InsertRecord(const QVariant &firstValue)
{
    Insert();
    // Set directly, without the conversion, range check and fieldChanged signal of the field
    // setters.
    m_values[0] = firstValue;
    Post();
}

void Table::StartTransaction()
{
    requireWritable();
    if (m_inTransaction)
        return;
    beginWrite();
    // Set only after beginWrite, which does nothing once the flag is on; if it throws, no
    // transaction is marked as open. Calls do not nest, so the first Commit ends the transaction
    // however often it was started.
    m_inTransaction = true;
}

void Table::Commit()
{
    if (!m_inTransaction)
        return;
    // A pending record is posted while the flag is still set, so it becomes part of this commit.
    autoPost();
    m_inTransaction = false;
    endWrite(true);
}

void Table::Rollback()
{
    if (!m_inTransaction)
        return;
    if (m_state == State::Edit || m_state == State::Insert)
        Cancel();
    m_inTransaction = false;
    endWrite(false);
    // The values on display may come from a write that was just undone, so they are read again.
    Refresh();
}

// Uses a query of its own, so neither the cursor nor a pending edit is touched.
QVector<qint64> Table::RowIdsInOrder() const
{
    requireActive();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT rowid FROM ") + quoted(m_sqlTable) + orderBy());
    exec(q);
    QVector<qint64> ids;
    while (q.next())
        ids.append(q.value(0).toLongLong());
    return ids;
}

// Returns -1 when the row does not exist, 0 when it is the last, and otherwise the rowid that
// follows in key order. With rows 5, 2 and 9 in that order, 5 gives 2, 9 gives 0 and 4 gives -1.
qint64 Table::RowIdAfter(qint64 rowId) const
{
    requireActive();
    QStringList cols;
    for (const QString &f : m_indexFields)
        cols << quoted(f);
    cols << QStringLiteral("rowid");
    const QString key = QLatin1Char('(') + cols.join(QLatin1Char(',')) + QLatin1Char(')');
    const QString table = quoted(m_sqlTable);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // Both questions go into one statement, so they are answered from the same state of the file.
    // The texts are put in by a single arg call, so a percent sign in a name is not mistaken for a
    // place marker.
    q.prepare(QStringLiteral("SELECT EXISTS(SELECT 1 FROM %1 WHERE rowid = ?), "
                             "(SELECT rowid FROM %1 WHERE %2 > (SELECT %3 FROM %1 WHERE rowid = ?)%4 LIMIT 1)")
                  .arg(table, key, cols.join(QLatin1Char(',')), orderBy()));
    q.addBindValue(rowId);
    q.addBindValue(rowId);
    exec(q);
    if (!q.next() || !q.value(0).toBool())
        return -1;
    return q.value(1).isNull() ? 0 : q.value(1).toLongLong();
}

// Gives the stored values as text in key order, without the formatting of AsString: a Boolean
// reads "1" rather than "True", and null reads as an empty string.
QStringList Table::FieldTexts(const QString &fieldName) const
{
    requireActive();
    const auto def = std::find_if(m_defs.cbegin(), m_defs.cend(), [&fieldName](const FieldDef &f) {
        return f.name.compare(fieldName, Qt::CaseInsensitive) == 0;
    });
    if (def == m_defs.cend())
        throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_fileName, fieldName));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ") + quoted(def->name) + QStringLiteral(" FROM ") + quoted(m_sqlTable)
              + orderBy());
    exec(q);
    QStringList texts;
    while (q.next())
        texts.append(q.value(0).toString());
    return texts;
}

bool Table::GotoRowId(qint64 rowId)
{
    requireActive();
    autoPost();
    // A missing row leaves the cursor where it was, but a pending edit has already been posted.
    if (!loadRowId(rowId))
        return false;
    m_eof = false;
    emit recordChanged();
    return true;
}

// Reads the file, not the record being edited, so unposted changes do not show. The field name
// must match in case here, unlike in FindField. A missing row and a null value both give a null
// result.
QVariant Table::ValueAt(qint64 rowId, const QString &fieldName) const
{
    requireActive();
    const int column = FieldNames().indexOf(fieldName);
    if (column < 0)
        throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_fileName, fieldName));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ") + quoted(m_defs[column].name) + QStringLiteral(" FROM ") + quoted(m_sqlTable)
              + QStringLiteral(" WHERE rowid = ?"));
    q.addBindValue(rowId);
    exec(q);
    return q.next() ? q.value(0) : QVariant();
}

void Table::BeginRead()
{
    requireActive();
    // Only the outermost call starts a transaction: two calls bring the depth to 2, the first
    // EndRead lowers it to 1, and the second ends it. Inside a write transaction calls are just
    // counted, as reads are consistent there already.
    if (m_readDepth++ > 0 || m_inTransaction)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        // The count is taken back so that a failed begin needs no matching EndRead.
        --m_readDepth;
        fail(QStringLiteral("Cannot start a transaction"), db.lastError().text());
    }
    m_readOpen = true;
}

void Table::EndRead()
{
    // The depth is tested first, so an EndRead without a BeginRead, or one after Close has reset
    // the depth, does nothing.
    if (m_readDepth == 0 || --m_readDepth > 0 || !m_readOpen)
        return;
    m_readOpen = false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.commit())
        db.rollback();
}

// Null and closed tables are passed over. If one table fails to begin, those already begun are
// ended here, because the destructor does not run for an object whose constructor threw.
ReadTransaction::ReadTransaction(std::initializer_list<Table *> tables)
{
    try {
        for (Table *t : tables) {
            if (!t || !t->Active())
                continue;
            t->BeginRead();
            m_tables.append(t);
        }
    } catch (...) {
        for (Table *t : m_tables)
            t->EndRead();
        throw;
    }
}

// The tables have to outlive this object, as it keeps plain pointers to them.
ReadTransaction::~ReadTransaction()
{
    for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it)
        (*it)->EndRead();
}

// The pointer leads into the table's own field list, so it must not be used after Close, which
// empties that list. A closed table finds nothing and returns null.
Field *Table::FindField(const QString &name)
{
    for (Field &f : m_fields)
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

Field &Table::FieldByName(const QString &name)
{
    requireActive();
    if (Field *f = FindField(name))
        return *f;
    throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_fileName, name));
}

QStringList Table::FieldNames() const
{
    QStringList names;
    for (const FieldDef &f : m_defs)
        names << f.name;
    return names;
}

void Table::CreateFile(const QString &path, const QString &tableName, const QList<FieldDef> &fields,
                       const QStringList &indexFields, const QString &autoIncrement)
{
    // Opening an existing path would succeed and add a table to that file, so it is refused
    // beforehand.
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("File %1 already exists").arg(path));
    const QString conn = QStringLiteral("vx_create_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QStringList cols;
            for (const FieldDef &f : fields) {
                // The auto-increment field is declared INTEGER whatever type it was given, because
                // SQLite allows AUTOINCREMENT only on an INTEGER primary key.
                if (f.name == autoIncrement)
                    cols << quoted(f.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
                else
                    cols << quoted(f.name) + QLatin1Char(' ') + typeName(f);
            }
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("CREATE TABLE ") + quoted(tableName) + QStringLiteral(" (")
                        + cols.join(QLatin1Char(',')) + QStringLiteral(")"))) {
                error = q.lastError().text();
            } else if (!indexFields.isEmpty()) {
                QStringList idx;
                for (const QString &f : indexFields)
                    idx << quoted(f);
                // Open takes the key fields and their order from this index. Being unique, it also
                // makes Post fail for a second record with the same key.
                if (!q.exec(QStringLiteral("CREATE UNIQUE INDEX ") + quoted(PrimaryIndexName) + QStringLiteral(" ON ")
                            + quoted(tableName) + QStringLiteral(" (") + idx.join(QLatin1Char(','))
                            + QStringLiteral(")")))
                    error = q.lastError().text();
            }
            db.close();
        }
    }
    // Errors are collected rather than thrown inside the block, so the database handle and query
    // are gone before the connection is removed.
    QSqlDatabase::removeDatabase(conn);
    if (!error.isEmpty())
        throw DatabaseError(QStringLiteral("Cannot create %1: %2").arg(path, error));
}

} // namespace vx
