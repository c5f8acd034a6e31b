#pragma once
// A table component over one SQLite file holding one table, with the cursor
// behaviour the program's windows rely on: walking in primary index order,
// finding by key, editing the current record and posting it, and conversions
// between the field types.  Every value is bound, never pasted into SQL.

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <stdexcept>

namespace vx {

// Raised when the database cannot do what was asked: a missing or damaged
// file, an operation on a closed table, a write to a read-only table, an
// unknown field name.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Raised when a field's text cannot be read as the number asked for, or a
// value does not fit the field.
class ConversionError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

enum class FieldType {
    String,   // text of at most `size` characters
    SmallInt, // 16-bit signed
    Integer,  // 32-bit signed
    Float,    // 8-byte real
    Boolean,  // logical
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters, string fields only
};

class Table;

// One field of the current record.  Reading a blank field gives the empty
// text, 0, 0.0 or false.  Writing needs the table in edit or insert state.
class Field {
public:
    QString name() const { return m_def.name; }
    FieldType type() const { return m_def.type; }
    int size() const { return m_def.size; }

    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;

    void setAsString(const QString &value);
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    void setAsBoolean(bool value);
    void Clear();

private:
    friend class Table;
    Field(Table *table, int index, FieldDef def) : m_table(table), m_index(index), m_def(std::move(def)) {}
    QVariant &raw() const;
    void store(const QVariant &value);
    Table *m_table;
    int m_index;
    FieldDef m_def;
};

class Table : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Table(QObject *parent = nullptr);
    ~Table() override;

    // Folder and file name; an empty folder means the current folder.
    void setDatabaseName(const QString &folder) { m_folder = folder; }
    QString DatabaseName() const { return m_folder; }
    void setTableName(const QString &fileName) { m_fileName = fileName; }
    QString TableName() const { return m_fileName; }
    // The folder joined with the file name (the name alone for an empty folder).
    QString FilePath() const;
    // Set before opening; a read-only table never writes.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool ReadOnly() const { return m_readOnly; }

    // Opens the file; a missing file or one that is no table raises a
    // DatabaseError and creates nothing.  A freshly opened table stands on
    // its first record.
    void Open();
    void Close();
    bool Active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // Cursor: a pending edit or insert is posted when the cursor moves.
    // First and Next read a few records ahead; what was read ahead is used
    // only while no table of this process has written the file since, so a
    // change posted through another component is seen at the next Next.
    void First();
    void Next();
    bool Eof() const { return m_eof; }
    bool IsEmpty() const;
    // Finds the first record, in index order, whose first index field equals
    // keyValues[0] (further values narrow on the following index fields).
    // On failure the cursor stays where it was and the result is false.
    // A read-only table answers a search it made before from memory while
    // no table of this process has written the file since.
    bool FindKey(const QVariantList &keyValues);
    // Re-reads the current record from the file.
    void Refresh();
    int RecordCount() const;

    void Edit();
    void Insert();
    void Post();
    void Cancel();
    void Delete();
    // Adds and posts at once a record whose first field is `firstValue` and
    // whose other fields are blank; the cursor then stands on it.
    void InsertRecord(const QVariant &firstValue);
    // Called by a handler of beforePost that finds the record cannot be
    // stored: the post then writes nothing and raises a DatabaseError with
    // this message in the frame of whoever asked for the post, so handlers
    // never throw through the notice.
    void RefusePost(const QString &message) { m_refusal = message; }

    // Several posts in one transaction: StartTransaction, posts, Commit.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }

    // Several reads under one shared lock of the file, so that they see one
    // state of it and pay for the lock once: BeginRead, reads, EndRead.
    // Nested calls count; a post inside commits at once as usual and the
    // reading goes on in a new read transaction.  Use ReadTransaction.
    void BeginRead();
    void EndRead();
    Field &FieldByName(const QString &name);
    Field *FindField(const QString &name);
    const QList<FieldDef> &Fields() const { return m_defs; }
    QStringList FieldNames() const;
    // The fields of the primary index, in order.
    QStringList IndexFields() const { return m_indexFields; }
    // Identity of the current record (the row id), 0 when there is none.
    qint64 RowId() const { return m_rowId; }

    // For views over the whole table (a grid): the row ids of all records in
    // primary index order, in one query; moving the cursor onto one of them
    // (a pending edit or insert is posted first; false when it is gone); and
    // reading a field of any record without moving the cursor (a null value
    // when the record is gone).
    QVector<qint64> RowIdsInOrder() const;
    // The record that follows `rowId` in index order: 0 when it is the last
    // one, -1 when `rowId` is no stored record.  One indexed query, so a view
    // can place a new or renamed record without reading the whole order.
    qint64 RowIdAfter(qint64 rowId) const;
    // The record the last Delete removed from the file (0 before any).
    qint64 DeletedRowId() const { return m_deletedRowId; }
    bool GotoRowId(qint64 rowId);
    QVariant ValueAt(qint64 rowId, const QString &fieldName) const;
    // The texts of one text field of every record, in primary index order,
    // read in one query that fetches no other field (a null value gives an
    // empty text); the cursor does not move.
    QStringList FieldTexts(const QString &fieldName) const;

    // Makes a new table file with these fields and primary index.  A field
    // named in `autoIncrement` becomes the row identity, assigned by the table
    // and never reused.  Used by the build of the shipped tables and by tests.
    static void CreateFile(const QString &path, const QString &tableName, const QList<FieldDef> &fields,
                           const QStringList &indexFields, const QString &autoIncrement = {});

signals:
    // The cursor moved to another record, or the current one was re-read.
    void recordChanged();
    void stateChanged();
    // Right before a post writes the record: data-aware controls write their
    // pending text into the fields here.
    void beforePost();
    void afterPost();
    // A field of the current record was written by code or a control
    // (`index` among Fields()); not raised when the cursor brings a record.
    void fieldChanged(int index);
    // A stored record was deleted (the cursor already stands on another).
    void afterDelete();

private:
    friend class Field;
    void requireActive() const;
    void requireWritable() const;
    void autoPost();
    void loadRow(const class QSqlQuery &q);
    // Reads the stored record `rowId` into the current one; false (and the
    // current record unchanged) when there is no such record.
    bool loadRowId(qint64 rowId);
    // No current record: the cursor stands past the end of an empty table.
    void clearRow();
    void setState(State s);
    QString orderBy(bool descending = false) const;
    QString selectList() const;
    void exec(class QSqlQuery &q) const;
    [[noreturn]] void fail(const QString &what, const QString &detail) const;
    void beginWrite();
    void endWrite(bool ok);
    // Runs a prepared write inside beginWrite; on failure the write is rolled
    // back and reported as `what`.  The caller finishes `q` and ends the
    // write.
    void execWrite(class QSqlQuery &q, const QString &what);
    // Reads up to `count` records from where `q` (just executed) stands into
    // the read-ahead buffer and stands on the first of them; false when
    // there was none.
    bool fillAhead(class QSqlQuery &q, int count);
    void dropAhead()
    {
        m_aheadPos = -1;
        m_ahead.clear();
    }
    bool aheadUsable() const;
    void noteWritten();

    QString m_folder;
    QString m_fileName;
    bool m_readOnly = false;
    QString m_connection;
    QString m_sqlTable;
    QString m_identity; // autoincrement field mapped onto the row id, if any
    QList<FieldDef> m_defs;
    QStringList m_indexFields;
    QVector<int> m_indexPos; // positions of the index fields among the fields
    QList<Field> m_fields;
    QVector<QVariant> m_values;
    QVector<QVariant> m_saved; // values before Edit, for Cancel
    qint64 m_rowId = 0;
    qint64 m_deletedRowId = 0;
    QString m_refusal; // set by a beforePost handler that refuses the post
    bool m_eof = true;
    State m_state = State::Inactive;
    bool m_inTransaction = false;
    int m_readDepth = 0;
    bool m_readOpen = false; // a read transaction is open on the connection
    // Records read ahead by First/Next, in index order: row id and values.
    struct AheadRow {
        qint64 rowId;
        QVector<QVariant> values;
    };
    QVector<AheadRow> m_ahead;
    int m_aheadPos = -1;       // the current record's place in m_ahead
    bool m_aheadToEnd = false; // the buffer holds every record up to the last
    quint64 m_aheadVersion = 0;
    int m_aheadBlock = 0; // records asked for by the next read-ahead
    // What the key searches of a read-only table found, keyed by the key
    // values; valid while the file's write count is m_memoVersion.
    struct KeyMemo {
        bool found;
        qint64 rowId;
        QVector<QVariant> values;
    };
    QHash<QString, KeyMemo> m_memo;
    quint64 m_memoVersion = 0;
    // Counts the committed writes of every table of this process to the
    // same file; shared by all of them.
    std::shared_ptr<std::atomic<quint64>> m_fileVersion;
    struct Queries;
    Queries *m_q = nullptr; // prepared statements of the open table
};

// Holds a read transaction on each given table for one scope.
class ReadTransaction {
public:
    explicit ReadTransaction(std::initializer_list<Table *> tables);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    QVector<Table *> m_tables;
};

} // namespace vx
