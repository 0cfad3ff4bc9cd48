/*
 * Wraps one SQLite/SQLCipher connection: opening it (keyed, plain, or read-only for an outside
 * file), running statements through a per-connection cache of prepared statements, and turning
 * library failures into DbError. Every statement method first calls ready(), which refuses a
 * closed connection and settles any rollback that failedRollback() recorded. A Statement object
 * then takes a cached or fresh prepared statement, binds the parameters by position and steps it,
 * and its destructor resets or finalizes it. Process-wide hooks run after each successful open,
 * and close() finalizes every cached statement before closing the handle.
 */
#include "Database.h"
#include "DbError.h"
#include "DbRowView.h"
#include <sqlite3.h>
#include <QFileInfo>
#include <atomic>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A function-local static, so the list exists before the first registration whatever the order of
// static initialization; entries are only appended.
std::vector<Database::ConnectionHook> &hooks()
{
    static std::vector<Database::ConnectionHook> list;
    return list;
}

using StatementCache = Database::StatementCache;
// Caps the distinct texts kept per connection; past it, new texts are prepared and finalized on
// every call, while cached ones stay until close().
constexpr size_t kCachedStatements = 100;

// The connection's last error, in the user's words where he can mend it.
[[noreturn]] void throwLast(sqlite3 *db, const QString &fileName)
{
    // The extended code lets FromStatement pick out special cases (a moved file) before reducing
    // it to the primary code.
    throw DbError::FromStatement(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), fileName);
}

// A prepared statement for one call: the connection's cached one for the same
// text when it is free, else a new one, cached afterwards while there is room
// or finalized.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &fileName, const QString &sql, StatementCache &cache)
        : m_db(db), m_fileName(fileName), m_cache(cache)
    {
        // The busy flag keeps a statement that a caller is still stepping from being reset under
        // it, e.g. by a query of the same text run from inside a forEachRow callback.
        const auto found = m_cache.find(sql);
        if (found != m_cache.end() && !found->second.busy) {
            m_cached = &found->second;
            m_cached->busy = true;
            m_stmt = m_cached->stmt;
            return;
        }
        // A call nested inside another of the same text prepares its own.
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        // The byte length bounds the text; tail is set just past the first statement.
        if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &m_stmt, &tail) != SQLITE_OK)
            throwLast(db, fileName);
        // Text of only blanks or comments prepares successfully yet yields no statement.
        if (!m_stmt)
            throw DbError(QStringLiteral("空的 SQL 语句"));
        // One statement a call: a second one would otherwise be dropped unseen.
        if (tail && hasStatement(db, tail, text.constData() + text.size())) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw DbError(QStringLiteral("一次只能执行一条 SQL 语句（多条语句请用脚本）：%1").arg(sql.left(200)));
        }
        // Only a text not yet cached is added: when the cached one was busy, or the cache is full,
        // this copy stays uncached and the destructor finalizes it.
        if (found == m_cache.end() && m_cache.size() < kCachedStatements)
            m_cached = &m_cache.try_emplace(sql, Database::CachedStatement{m_stmt, true}).first->second;
    }
    ~Statement()
    {
        if (!m_stmt)
            return;
        if (m_cached) {
            // Reset and cleared bindings leave the statement ready for the next call of the same
            // text, and drop the pointer to the caller's string bound in place.
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
            m_cached->busy = false;
        } else {
            sqlite3_finalize(m_stmt);
        }
    }

    // Whether text holds more than blanks, semicolons and comments.
    static bool hasStatement(sqlite3 *db, const char *begin, const char *end)
    {
        // Trailing whitespace alone ends the check without another prepare.
        while (begin < end) {
            const char c = *begin;
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')
                break;
            ++begin;
        }
        if (begin >= end)
            return false;
        sqlite3_stmt *rest = nullptr;
        const char *tail = nullptr;
        // Preparing the rest classifies it: comments or semicolons give SQLITE_OK with a null
        // statement, so recursion walks past them; e.g. "SELECT 1; -- x" leaves " -- x", which
        // prepares to nothing and leaves an empty tail.
        const int rc = sqlite3_prepare_v2(db, begin, static_cast<int>(end - begin), &rest, &tail);
        // Finalizing a null statement does nothing, so this runs whatever prepare returned; only
        // the pointer is tested afterwards.
        sqlite3_finalize(rest);
        // Text that does not even prepare is something too.
        return rc != SQLITE_OK || rest != nullptr || (tail && hasStatement(db, tail, end));
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(const DbParams &params)
    {
        // Every placeholder must get a value, since SQLite leaves unbound ones NULL; e.g. "WHERE a
        // = ? AND b = ?" with one value is refused.
        if (params.size() != sqlite3_bind_parameter_count(m_stmt))
            throw DbError(QStringLiteral("参数个数不符：语句要 %1 个，给了 %2 个")
                              .arg(sqlite3_bind_parameter_count(m_stmt))
                              .arg(params.size()));
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            int rc;
            // SQLite numbers parameters from 1, the list from 0.
            int n = i + 1;
            // A null QVariant of any type and an invalid one both become SQL NULL.
            if (v.isNull() || !v.isValid()) {
                rc = sqlite3_bind_null(m_stmt, n);
            } else {
                // All these go in as 64-bit integers; a bool becomes 0 or 1.
                switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::Long:
                case QMetaType::Short:
                case QMetaType::Char:
                case QMetaType::UChar:
                    rc = sqlite3_bind_int64(m_stmt, n, v.toLongLong());
                    break;
                case QMetaType::ULongLong:
                    rc = sqlite3_bind_int64(m_stmt, n, static_cast<sqlite3_int64>(v.toULongLong()));
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(m_stmt, n, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    QByteArray b = v.toByteArray();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, since b ends with this case.
                    rc = sqlite3_bind_blob64(m_stmt, n, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                             SQLITE_TRANSIENT);
                    break;
                }
                case QMetaType::QString: {
                    // The parameters outlive the step, so SQLite reads the text in
                    // place. A null string is empty text, as any other.
                    const QString &t = *static_cast<const QString *>(v.constData());
                    const void *text = t.isNull() ? static_cast<const void *>(u"") : static_cast<const void *>(t.constData());
                    // The length is in bytes: two per UTF-16 code unit.
                    rc = sqlite3_bind_text16(m_stmt, n, text, static_cast<int>(t.size() * sizeof(char16_t)),
                                             SQLITE_STATIC);
                    break;
                }
                default: {
                    // Any other type goes in as the text of its QVariant string form, copied
                    // because t is local.
                    QByteArray t = v.toString().toUtf8();
                    rc = sqlite3_bind_text64(m_stmt, n, t.constData(), static_cast<sqlite3_uint64>(t.size()),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
                    break;
                }
                }
            }
            if (rc != SQLITE_OK)
                throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_errcode(m_db));
        }
    }

    bool step()
    {
        // SQLITE_ROW means a row can be read now and SQLITE_DONE that the statement finished; any
        // other code throws with the file's name.
        int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throwLast(m_db, m_fileName);
    }

    QVariant column(int i) const { return DbRowView(m_stmt).value(i); }
    // The view reads the statement itself, so it stays valid only until the next step.
    DbRowView row() const { return DbRowView(m_stmt); }

    int columnCount() const { return sqlite3_column_count(m_stmt); }
    QString columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }

private:
    sqlite3 *m_db;
    // A reference to the Database's member, valid because a Statement lives only inside one
    // Database method call.
    const QString &m_fileName;
    StatementCache &m_cache;
    // Points into the cache map; unordered_map element addresses stay valid when nested calls
    // insert other texts.
    Database::CachedStatement *m_cached = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace

// Hashes the UTF-16 code units in place, without converting the text.
size_t Database::TextHash::operator()(const QString &s) const noexcept
{
    // A fast hash of the whole text: every call looks its statement up by it.
    return std::hash<std::u16string_view>{}(
        std::u16string_view(reinterpret_cast<const char16_t *>(s.constData()), static_cast<size_t>(s.size())));
}

// The key's characters are overwritten after closing, so they do not stay in freed memory.
Database::~Database()
{
    close();
    m_key.fill(QChar(0));
}

void Database::setTarget(const QString &fileName, const QString &key)
{
    // The previous key's characters are wiped before the string takes the new one.
    m_key.fill(QChar(0));
    m_fileName = fileName;
    m_key = key;
}

void Database::addConnectionHook(ConnectionHook hook)
{
    hooks().push_back(std::move(hook));
}

namespace {

QByteArray pageSizePragma(int pageSize)
{
    return "PRAGMA cipher_page_size = " + QByteArray::number(pageSize) + ';';
}

// Before SQLite starts: no global lock around every allocation for memory
// statistics nobody reads. Too late (SQLite already started) only costs speed.
void configureLibrary()
{
    static std::once_flag once;
    // call_once applies the setting once per process even when several threads open connections at
    // the same time.
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

// A connection is used by one thread at a time, so it takes no lock of its own.
std::atomic<quint64> openings{0};

sqlite3 *openHandle(const QString &fileName, int flags)
{
    configureLibrary();
    // An absolute path keeps the connection on the same file if the working directory changes
    // later.
    QByteArray path = QFileInfo(fileName).absoluteFilePath().toUtf8();
    sqlite3 *db = nullptr;
    // NOMUTEX drops SQLite's own per-connection locking, matching the one-thread-per-connection
    // rule.
    int rc = sqlite3_open_v2(path.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may still return a handle carrying the message, or none at all; either way
        // it is closed, sqlite3_close accepting null.
        QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("无法打开数据库");
        const int code = db ? sqlite3_errcode(db) : rc;
        sqlite3_close(db);
        throw DbError(msg, code);
    }
    return db;
}

} // namespace

void Database::openKeyed(int pageSize)
{
    close();
    m_db = openHandle(m_fileName, SQLITE_OPEN_READWRITE);
    // Each opening takes a new number from the process-wide counter, so stamps of a closed and
    // reopened connection differ.
    m_opening = ++openings;
    try {
        if (!m_key.isEmpty()) {
            QByteArray k = m_key.toUtf8();
            const int rc = sqlite3_key(m_db, k.constData(), static_cast<int>(k.size()));
            // The UTF-8 copy of the key is wiped as soon as SQLite has taken it.
            k.fill('\0');
            check(rc, "key");
            // Set after the key and before the schema read below, the first access to the file's
            // pages.
            check(sqlite3_exec(m_db, pageSizePragma(pageSize).constData(), nullptr, nullptr, nullptr), "page size");
        }
        // Reading the schema proves the key (or that the plain file is a database).
        query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        // A wrong key leaves a handle open; closing it here means a failed attempt never leaves
        // m_db set.
        close();
        throw;
    }
}

void Database::open()
{
    close();
    if (m_fileName.isEmpty())
        throw DbError(QStringLiteral("没有指定数据库文件"));
    try {
        openKeyed(kPageSize);
    } catch (const DbError &e) {
        // Files made before the larger pages still open with their own.
        if (m_key.isEmpty() || e.code() != SQLITE_NOTADB)
            throw;
        // Only a keyed file that reads as not-a-database gets a second try with 1024-byte pages;
        // if that fails too, the first attempt's error is reported, so a wrong key still shows as
        // not-a-database.
        try {
            openKeyed(kLegacyPageSize);
        } catch (const DbError &) {
            throw e;
        }
    }
    try {
        // A write lock held by another connection makes statements wait up to 2000 ms before
        // failing as busy.
        sqlite3_busy_timeout(m_db, 2000);
        // Hooks run in registration order; one that throws closes the connection, so open() either
        // finishes or leaves nothing open.
        for (const auto &hook : hooks())
            hook(m_db);
    } catch (...) {
        close();
        throw;
    }
}

void Database::openUntrusted(const QString &fileName, int maxValueBytes)
{
    close();
    // The target is reset with no key, so a later open() reopens this file plain.
    setTarget(fileName, QString());
    m_db = openHandle(fileName, SQLITE_OPEN_READONLY);
    m_opening = ++openings;
    try {
        // The switches this library has; a newer one gets the rest as well.
#ifdef SQLITE_DBCONFIG_DEFENSIVE
        check(sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr), "defensive");
#endif
#ifdef SQLITE_DBCONFIG_TRUSTED_SCHEMA
        check(sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr), "trusted schema");
#endif
        check(sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr), "triggers");
        // SQLITE_LIMIT_LENGTH caps any single string or blob, so one larger than maxValueBytes
        // fails rather than being allocated.
        sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, maxValueBytes);
        // query_only refuses every write on this connection; cell_size_check makes SQLite check
        // cell sizes as pages are read, to catch malformed files.
        execScript(QStringLiteral("PRAGMA query_only = ON; PRAGMA cell_size_check = ON;"));
        // The schema read proves the file is a readable database before the hooks run.
        query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        for (const auto &hook : hooks())
            hook(m_db);
    } catch (...) {
        close();
        throw;
    }
}

void Database::rekey(const QString &key)
{
    // Besides openness, ready() settles any owed rollback before the rekey.
    ready();
    // An empty key would write the file in the clear.
    if (key.isEmpty() || m_key.isEmpty())
        fail(QStringLiteral("只有加密的数据库才能换密码"));
    QByteArray k = key.toUtf8();
    const int rc = sqlite3_rekey(m_db, k.constData(), static_cast<int>(k.size()));
    k.fill('\0');
    check(rc, "rekey");
    // The library reports success even when a write of the rewrite failed (a
    // full disk) and it rolled back: only a new connection under the new key
    // proves the file took it.
    m_key.fill(QChar(0));
    m_key = key;
    // Closing drops the cached statements; open() then uses the new m_key, including the legacy
    // page-size retry.
    close();
    try {
        open();
    } catch (const DbError &) {
        // Any failure of the reopen is reported as the key not taken; the connection is then
        // closed and m_key holds the new key.
        throw DbError(QStringLiteral("文件“%1”没有换成新的密码（改写文件时出错）").arg(QFileInfo(m_fileName).fileName()));
    }
}

void Database::close()
{
    // Every cached statement is finalized first; sqlite3_close_v2 would otherwise keep the
    // connection alive until they were.
    for (const auto &[text, cached] : m_prepared)
        sqlite3_finalize(cached.stmt);
    m_prepared.clear();
    m_owedRollback.clear(); // closing rolls back
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Database::createFile(const QString &fileName, const QString &key)
{
    // Checked first because SQLITE_OPEN_CREATE would otherwise open an existing file and write
    // into it.
    if (QFileInfo::exists(fileName))
        throw DbError(QStringLiteral("文件已经存在：%1").arg(fileName));
    configureLibrary();
    QByteArray path = QFileInfo(fileName).absoluteFilePath().toUtf8();
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    QString err;
    if (rc == SQLITE_OK && !key.isEmpty()) {
        QByteArray k = key.toUtf8();
        rc = sqlite3_key(db, k.constData(), static_cast<int>(k.size()));
        k.fill('\0');
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, pageSizePragma(kPageSize).constData(), nullptr, nullptr, nullptr);
    }
    // A file is only written once something is stored: give it its header now.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA user_version = 1;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        err = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("无法创建数据库");
    // The handle is closed on every path; the message was taken beforehand because it belongs to
    // the handle.
    sqlite3_close(db);
    if (!err.isEmpty())
        throw DbError(err);
}

void Database::check(int rc, const char *what) const
{
    // e.g. a failing key call throws "key: " followed by SQLite's message, with rc as the code.
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(m_db))),
                      rc);
}

void Database::fail(const QString &what) const
{
    throw DbError(what);
}

void Database::ready() const
{
    if (!m_db)
        fail(QStringLiteral("数据库没有打开"));
    if (m_owedRollback.isEmpty())
        return;
    // Autocommit back on means the writes are already gone, so only the notice below is thrown.
    if (sqlite3_get_autocommit(m_db) == 0) {
        char *err = nullptr;
        if (sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, &err) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : "ROLLBACK");
            sqlite3_free(err);
            // Still owed: nothing runs until the writes are gone.
            throw DbError(QStringLiteral("没有完成的修改还没有撤销（%1），这次操作没有进行。").arg(msg),
                          sqlite3_errcode(m_db));
        }
    }
    // Cleared before the throw, so only this one statement is refused and the next runs as usual.
    const QString why = std::exchange(m_owedRollback, QString());
    throw DbError(QStringLiteral("上一次没有完成的修改撤销时出错（%1），现在已经撤销；这次操作没有进行，请再做一次。")
                      .arg(why));
}

void Database::failedRollback(const QString &why) const
{
    // An empty reason is replaced so that owesRollback(), which tests for emptiness, still sees
    // the debt.
    m_owedRollback = why.isEmpty() ? QStringLiteral("ROLLBACK") : why;
}

DbResult Database::query(const QString &sql, const DbParams &params) const
{
    ready();
    // The Statement ends with this method, so it goes back to the cache or is finalized even when
    // a step throws.
    Statement st(m_db, m_fileName, sql, m_prepared);
    st.bind(params);
    QStringList columns;
    // Names are read before stepping, so a result with no rows still has its columns.
    for (int i = 0; i < st.columnCount(); ++i)
        columns << st.columnName(i);
    std::vector<QVariantList> rows;
    while (st.step()) {
        QVariantList row;
        row.reserve(columns.size());
        // Each value is copied out before the next step replaces the current row.
        for (int i = 0; i < columns.size(); ++i)
            row << st.column(i);
        rows.push_back(std::move(row));
    }
    return DbResult(std::move(columns), std::move(rows));
}

void Database::forEachRow(const QString &sql, const DbParams &params,
                          const std::function<void(const DbRowView &)> &row) const
{
    ready();
    Statement st(m_db, m_fileName, sql, m_prepared);
    st.bind(params);
    // The callback runs between steps; a query of the same text made inside it gets its own
    // statement, since this one is busy.
    while (st.step())
        row(st.row());
}

int Database::exec(const QString &sql, const DbParams &params) const
{
    ready();
    Statement st(m_db, m_fileName, sql, m_prepared);
    st.bind(params);
    // Rows a statement returns are stepped through and dropped, so it runs to completion.
    while (st.step()) {
    }
    // sqlite3_changes counts the rows the most recent INSERT, UPDATE or DELETE on this connection
    // changed.
    return sqlite3_changes(m_db);
}

qint64 Database::insert(const QString &sql, const DbParams &params) const
{
    exec(sql, params);
    // Read right after exec on the same connection, with no statement of this connection in
    // between.
    return sqlite3_last_insert_rowid(m_db);
}

void Database::execScript(const QString &sql) const
{
    ready();
    char *err = nullptr;
    QByteArray text = sql.toUtf8();
    // sqlite3_exec runs the statements in order and stops at the first error; those before it stay
    // done.
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "SQL error");
        sqlite3_free(err);
        throw DbError::FromStatement(sqlite3_extended_errcode(m_db), msg, m_fileName);
    }
}

Database::DataStamp Database::dataStamp() const
{
    ready();
    // Braced initialization evaluates in order: which opening, this connection's change count,
    // then data_version, which moves when another connection commits.
    return {m_opening, sqlite3_total_changes(m_db),
            query(QStringLiteral("PRAGMA data_version")).field(0, 0).asInt64()};
}

bool Database::inTransaction() const
{
    // Autocommit off means a transaction is open; a closed connection counts as none.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

QString Database::containsPattern(const QString &text)
{
    // e.g. "50%_a" becomes "%50\%\_a%": each special character gets the backslash that kLikeEscape
    // names, and the % on each side match any surrounding text.
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('%');
    for (QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('%');
    return out;
}
