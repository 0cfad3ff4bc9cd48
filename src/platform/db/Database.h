#pragma once
#include "DbResult.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

using DbParams = QVariantList;

// One connection to a database file (SQLCipher). Opened encrypted with a key or
// plain without one. Every value reaches SQL through a bound parameter ("?").
class Database
{
public:
    using ConnectionHook = std::function<void(sqlite3 *)>;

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

    // Makes a new, empty database file; refuses a file that exists.
    static void createFile(const QString &fileName, const QString &key);

    DbResult query(const QString &sql, const DbParams &params = {}) const;
    // Runs a statement that changes data; returns the number of changed rows.
    int exec(const QString &sql, const DbParams &params = {}) const;
    // Runs an insert and returns the key that the database numbered.
    qint64 insert(const QString &sql, const DbParams &params = {}) const;
    // Runs several statements without parameters (schema scripts only).
    void execScript(const QString &sql) const;

    bool inTransaction() const;
    sqlite3 *handle() const { return m_db; }

    // "Contains" search: the pattern for `col LIKE ? ESCAPE '\'` that matches the
    // text literally, with %, _ and the escape character escaped.
    static QString containsPattern(const QString &text);
    static constexpr const char *kLikeEscape = " ESCAPE '\\'";

    // Run on every connection that opens (SQL functions, collations).
    static void addConnectionHook(ConnectionHook hook);

private:
    void check(int rc, const char *what) const;
    [[noreturn]] void fail(const QString &what) const;

    sqlite3 *m_db = nullptr;
    // Statements prepared before, by their text, reset and kept for the next
    // call of the same text: preparing costs more than many small writes.
    mutable QHash<QByteArray, sqlite3_stmt *> m_prepared;
    QString m_fileName;
    QString m_key;
};
