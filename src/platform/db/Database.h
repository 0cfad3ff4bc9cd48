#pragma once
#include "DbResult.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;
class DbRowView;

using DbParams = QVariantList;

// One connection to a database file (SQLCipher). Opened encrypted with a key or
// plain without one. Every value reaches SQL through a bound parameter ("?").
// A connection is used by one thread at a time (it takes no lock of its own).
class Database
{
public:
    using ConnectionHook = std::function<void(sqlite3 *)>;
    // Statements prepared before, by their text, reset and kept for the next
    // call of the same text: preparing costs more than many small writes.
    struct CachedStatement
    {
        sqlite3_stmt *stmt = nullptr;
        bool busy = false; // a call is using it
    };
    struct TextHash
    {
        size_t operator()(const QString &s) const noexcept;
    };
    using StatementCache = std::unordered_map<QString, CachedStatement, TextHash>;

    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // What the connection will open: a file and its key (empty = plain file).
    // Nothing is opened here.
    void setTarget(const QString &fileName, const QString &key);
    const QString &fileName() const { return m_fileName; }

    // Opens the target; throws DbError when the file is missing, is not a
    // database or the key does not match.
    void open();
    // Opens a plain file from outside for reading only, defensively: nothing
    // can be written, the file's schema is not trusted to run functions with
    // side effects, and no single value may exceed maxValueBytes.
    void openUntrusted(const QString &fileName, int maxValueBytes);
    void open(const QString &fileName, const QString &key) { setTarget(fileName, key); open(); }
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // Encrypts the open file anew with another key (empty: refused) and opens
    // it again under that key; throws DbError when the file did not take it.
    void rekey(const QString &key);

    // Makes a new, empty database file; refuses a file that exists.
    // Encrypted files get kPageSize pages: each page is encrypted and signed on
    // its own, so larger pages make wide writes (a price in every item) cheaper.
    // open() still reads files made with kLegacyPageSize.
    static constexpr int kPageSize = 4096;
    static constexpr int kLegacyPageSize = 1024;
    static void createFile(const QString &fileName, const QString &key);

    DbResult query(const QString &sql, const DbParams &params = {}) const;
    // Runs a query and hands each row to `row` as it is read, keeping none: for
    // long results read once, where a QVariant of every value would cost more
    // than the reading. Row views are valid only during the call.
    void forEachRow(const QString &sql, const DbParams &params, const std::function<void(const DbRowView &)> &row) const;
    // Runs a statement that changes data; returns the number of changed rows.
    int exec(const QString &sql, const DbParams &params = {}) const;
    // Runs an insert and returns the key that the database numbered.
    qint64 insert(const QString &sql, const DbParams &params = {}) const;
    // Runs several statements without parameters (schema scripts only).
    void execScript(const QString &sql) const;

    bool inTransaction() const;
    // A transaction scope that could not roll back (Transaction's destructor,
    // which must not throw) leaves its writes pending on a connection that
    // stays open: recorded here, the next statement first rolls the whole
    // transaction back and throws DbError saying why, so that nothing joins or
    // commits those writes; the statements after it run as usual.
    void failedRollback(const QString &why) const;
    bool owesRollback() const { return !m_owedRollback.isEmpty(); }

    // What the data looked like when read: equal stamps mean the same open
    // connection and no row changed in between, through it (counted writes,
    // even undone ones) or committed by another one.
    struct DataStamp
    {
        quint64 connection = 0;
        qint64 ownChanges = -1;
        qint64 othersVersion = -1;
        friend bool operator==(const DataStamp &, const DataStamp &) = default;
    };
    DataStamp dataStamp() const;
    sqlite3 *handle() const { return m_db; }

    // "Contains" search: the pattern for `col LIKE ? ESCAPE '\'` that matches the
    // text literally, with %, _ and the escape character escaped.
    static QString containsPattern(const QString &text);
    static constexpr const char *kLikeEscape = " ESCAPE '\\'";

    // Run on every connection that opens (SQL functions, collations).
    static void addConnectionHook(ConnectionHook hook);

private:
    // Opens the file and, with a key, sets it and the cipher page size.
    void openKeyed(int pageSize);
    void check(int rc, const char *what) const;
    [[noreturn]] void fail(const QString &what) const;
    // Before every statement: the connection is open and owes no rollback.
    void ready() const;

    sqlite3 *m_db = nullptr;
    quint64 m_opening = 0; // which opening of any connection this is
    mutable StatementCache m_prepared;
    QString m_fileName;
    QString m_key;
    mutable QString m_owedRollback; // why a scope's rollback failed
};
