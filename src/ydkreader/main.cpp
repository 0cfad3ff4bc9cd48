// rezavuvir-ydkreader: the one place where a budget file from outside meets an
// SQL engine. It runs as a process of its own, linked with the system's current
// SQLite and nothing else of the program, so that a file built to crash or hang
// an engine takes down only this process, which the program reads as a refusal.
//
//   rezavuvir-ydkreader SOURCE TARGET MAX_VALUE_BYTES LIMITS SCHEMA
//
// SCHEMA is the script of CREATE TABLE statements the program's export writes.
// LIMITS holds one line "TABLE MAX_ROWS ROW_BYTES EXTRA_BYTES" for each of its
// tables: a table of n rows may hold at most n x ROW_BYTES + EXTRA_BYTES bytes
// of values (a text or blob counts its bytes, any other value 8).
//
// The reader opens SOURCE strictly read-only, as a file on read-only media
// (nothing is created beside it, not even for a file in WAL mode), defensive,
// with an untrusted schema and no triggers or views, under a time, memory and
// value-size bound. SOURCE's schema must be exactly SCHEMA's: the same tables
// with the same statements, and no index, view, trigger, statistics table or
// anything else. Its whole structure must then pass SQLite's integrity check,
// and each table's rows and bytes are held to LIMITS, before anything is
// written. Only then does it write TARGET (which must not exist)
// with its own fixed statements, owner-only.
//
// TARGET, the clean file: a plain SQLite file holding exactly the tables of
// SCHEMA, made by SCHEMA itself, each holding the rows of SOURCE's table of that
// name in SOURCE's rowid order, every value as SOURCE stored it (integer, real,
// text, blob or NULL; nothing is converted, and nothing is checked here but
// NOT NULL and that the text of a TEXT column is valid UTF-8 without a NUL
// character: the tables' width checks are left to the program, which names
// the value at fault), and SOURCE's application_id and user_version. It has
// no index, view or other object, and is written with no journal.
//
// Exit status: 0 written; 1 refused, the reason (one line, UTF-8) on standard
// error; 2 wrong arguments. Any other end (a signal, a time-out) is a refusal too.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#if SQLITE_VERSION_NUMBER < 3031000
#error "the reader needs SQLite 3.31 or later (defensive mode, untrusted schema, heap limit)"
#endif

namespace {

constexpr int kSeconds = 60;                             // processor time at most
constexpr sqlite3_int64 kHeapBytes = sqlite3_int64(512) << 20; // SQLite's memory at most
constexpr rlim_t kAddressSpace = rlim_t(2) << 30;        // the whole process at most

// Set once TARGET is ours, so that a refusal removes only what we began.
bool targetCreated = false;
// Where rz_utf8 found text that is not UTF-8, once it has.
std::string textFault;
// How the source falls short of the size its header gives, once found so.
std::string cutShort;

struct Refusal
{
    std::string why;
};

[[noreturn]] void refuse(std::string why)
{
    throw Refusal{std::move(why)};
}

// A damaged source said in our words (what was being done, or how the file
// is cut), then what SQLite found, if anything.
[[noreturn]] void refuseDamaged(const std::string &what, const std::string &finding)
{
    refuse("文件已损坏（" + (cutShort.empty() ? what : cutShort) + "）" + (finding.empty() ? "" : "：" + finding));
}

[[noreturn]] void refuse(sqlite3 *db, const std::string &what)
{
    const std::string finding = db ? sqlite3_errmsg(db) : "无法打开";
    const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_CANTOPEN;
    if (code == SQLITE_CORRUPT || !cutShort.empty())
        refuseDamaged(what, finding);
    if (code == SQLITE_NOTADB)
        refuse("不是数据库文件：" + finding);
    refuse(what + "：" + finding);
}

// One prepared statement, finalized on leaving.
class Statement
{
public:
    Statement(sqlite3 *db, const std::string &sql, const char *what) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_stmt, nullptr) != SQLITE_OK)
            refuse(db, what);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // True for a row, false when done.
    bool step(const char *what)
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            refuse(m_db, what);
        return false;
    }
    // Binds a value; a bind that fails (no memory under the heap limit)
    // would leave the parameter NULL, so it refuses.
    void bindInt64(int i, sqlite3_int64 value, const char *what)
    {
        if (sqlite3_bind_int64(m_stmt, i, value) != SQLITE_OK)
            refuse(m_db, what);
    }
    void bindText(int i, const std::string &value, const char *what)
    {
        if (sqlite3_bind_text(m_stmt, i, value.c_str(), int(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            refuse(m_db, what);
    }
    std::string text(int i) const
    {
        const unsigned char *t = sqlite3_column_text(m_stmt, i);
        return t ? reinterpret_cast<const char *>(t) : std::string();
    }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

class Connection
{
public:
    Connection(const char *name, int flags, const char *what)
    {
        if (sqlite3_open_v2(name, &m_db, flags, nullptr) != SQLITE_OK)
            refuse(m_db, what);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    operator sqlite3 *() const { return m_db; }
    void exec(const std::string &sql, const char *what) const
    {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            refuse(m_db, what);
    }
    // Closes now, to learn whether the last writes reached the file.
    void close(const char *what)
    {
        if (sqlite3_close(m_db) != SQLITE_OK)
            refuse(m_db, what);
        m_db = nullptr;
    }

private:
    sqlite3 *m_db = nullptr;
};

std::string quoted(const std::string &name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

using SchemaRow = std::tuple<std::string, std::string, std::string, std::string, bool>;

// Every entry of a schema: type, name, table, statement (NULL apart), in a fixed order.
std::vector<SchemaRow> schemaOf(sqlite3 *db, const std::string &schema, const char *what)
{
    Statement s(db, "SELECT type, name, tbl_name, sql, sql IS NULL FROM " + schema + ".sqlite_master ORDER BY name, type",
                what);
    std::vector<SchemaRow> rows;
    while (s.step(what))
        rows.emplace_back(s.text(0), s.text(1), s.text(2), s.text(3), sqlite3_column_int(s.get(), 4) != 0);
    return rows;
}

// The first entry of `file` that the schema does not hold, or that it lacks.
std::string schemaDifference(const std::vector<SchemaRow> &expected, const std::vector<SchemaRow> &file)
{
    for (const SchemaRow &r : file) {
        bool known = false;
        for (const SchemaRow &e : expected)
            known = known || e == r;
        if (!known)
            return "多出或改变了 " + std::get<0>(r) + " " + std::get<1>(r);
    }
    for (const SchemaRow &e : expected) {
        bool found = false;
        for (const SchemaRow &r : file)
            found = found || e == r;
        if (!found)
            return "缺少表 " + std::get<1>(e);
    }
    return {};
}

// Notes in cutShort a source shorter than the pages its header counts (a cut
// copy or download): SQLite would read the missing pages as zeros.
void noteCut(const char *source, long long size)
{
    static const char magic[] = "SQLite format 3";
    unsigned char header[100] = {};
    FILE *f = std::fopen(source, "rb");
    const size_t got = f ? std::fread(header, 1, sizeof header, f) : 0;
    if (f)
        std::fclose(f);
    if (got == 0 || std::memcmp(header, magic, std::min(got, sizeof magic)) != 0)
        return;
    if (got < sizeof header) {
        cutShort = "文件不完整：只有 " + std::to_string(size) + " 字节，连文件头都不全";
        return;
    }
    const auto be = [&](int at, int bytes) {
        unsigned long long v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v << 8 | header[at + i];
        return v;
    };
    const unsigned long long pageSize = be(16, 2) == 1 ? 65536 : be(16, 2);
    // The page count holds only when written by the SQLite that last changed the file.
    const unsigned long long pages = be(24, 4) == be(92, 4) ? be(28, 4) : 0;
    const bool validSize = pageSize >= 512 && (pageSize & (pageSize - 1)) == 0;
    if (validSize && pages > 0 && static_cast<long long>(pageSize * pages) > size)
        cutShort = "文件不完整：只有 " + std::to_string(size) + " 字节，它的文件头写明 " + std::to_string(pageSize * pages) + " 字节";
}

int pragmaInt(sqlite3 *db, const char *pragma)
{
    Statement s(db, std::string("PRAGMA ") + pragma, "文件无法读取");
    return s.step("文件无法读取") ? sqlite3_column_int(s.get(), 0) : 0;
}

// A file: URI that opens the path read-only as unchanging, on read-only media:
// SQLite then takes no locks and opens no journal, WAL or shared-memory file
// beside it. Every byte of the path but the plainest is escaped.
std::string immutableUri(const char *path)
{
    std::string uri = "file:";
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(path); *p; ++p) {
        if (std::isalnum(*p) || std::strchr("/._-", *p)) {
            uri += char(*p);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", *p);
            uri += hex;
        }
    }
    return uri + "?mode=ro&immutable=1";
}

// What a table may hold (LIMITS).
struct Limit
{
    long long maxRows = 0, rowBytes = 0, extraBytes = 0;
};

// LIMITS: "TABLE MAX_ROWS ROW_BYTES EXTRA_BYTES" a line.
std::map<std::string, Limit> parseLimits(const char *text)
{
    std::map<std::string, Limit> limits;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string table;
        Limit l;
        if (!(words >> table))
            continue;
        if (!(words >> l.maxRows >> l.rowBytes >> l.extraBytes) || l.maxRows < 0 || l.rowBytes < 0 || l.extraBytes < 0)
            return {};
        limits[table] = l;
    }
    return limits;
}

// rz_bytes(value, ...): the bytes of the values, a text or blob by its length
// and any other value at 8. One call a row keeps the count cheap.
void bytesOf(sqlite3_context *context, int count, sqlite3_value **args)
{
    sqlite3_int64 bytes = 0;
    for (int i = 0; i < count; ++i)
        switch (sqlite3_value_type(args[i])) {
        case SQLITE_NULL: break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: bytes += sqlite3_value_bytes(args[i]); break;
        default: bytes += 8;
        }
    sqlite3_result_int64(context, bytes);
}

// Holds the table of SOURCE to its limit before anything is copied: its rows
// counted no further than one past the limit, then the bytes of its values.
// A BLOB column's values are measured by their headers, their content unread.
void checkLimit(sqlite3 *db, const std::string &table, const std::vector<std::string> &columns,
                const std::vector<std::string> &types, const Limit &limit)
{
    const std::string what = "表 " + table + " 无法读取";
    long long rows = 0;
    {
        Statement count(db, "SELECT count(*) FROM (SELECT 1 FROM src." + quoted(table) + " LIMIT ?)", what.c_str());
        count.bindInt64(1, limit.maxRows + 1, what.c_str());
        if (count.step(what.c_str()))
            rows = sqlite3_column_int64(count.get(), 0);
    }
    if (rows > limit.maxRows)
        refuse("表 " + table + " 超过 " + std::to_string(limit.maxRows) + " 行");
    std::string values, blobs;
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string c = quoted(columns[i]);
        if (types[i] == "BLOB")
            blobs.append(" + CASE typeof(").append(c).append(") WHEN 'blob' THEN length(").append(c)
                .append(") ELSE rz_bytes(").append(c).append(") END");
        else
            values += (values.empty() ? "" : ", ") + c;
    }
    Statement sum(db, "SELECT coalesce(sum(rz_bytes(" + values + ")" + blobs + "), 0) FROM src." + quoted(table),
                  what.c_str());
    const long long most = rows * limit.rowBytes + limit.extraBytes;
    if (sum.step(what.c_str()) && sqlite3_column_int64(sum.get(), 0) > most)
        refuse("表 " + table + " 的数据超过 " + std::to_string(most) + " 字节");
}

// A strict UTF-8 check: no stray or missing continuation byte, no overlong
// form, no surrogate, nothing past U+10FFFF.
bool validUtf8(const unsigned char *p, int n)
{
    for (int i = 0; i < n;) {
        const unsigned char c = p[i];
        int more = 0;
        unsigned min = 0, code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (i + more >= n) // cut short
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += 1 + more;
    }
    return true;
}

// rz_utf8(table, name, value, name, value, ...): 1 when each text among the
// values is valid UTF-8 and holds no NUL character (which would end the text
// for some readers and not for others); otherwise it stops the statement,
// naming where the text lies.
void utf8Checked(sqlite3_context *context, int count, sqlite3_value **args)
{
    for (int i = 2; i < count; i += 2) {
        if (sqlite3_value_type(args[i]) != SQLITE_TEXT)
            continue;
        const unsigned char *text = sqlite3_value_text(args[i]);
        const int bytes = sqlite3_value_bytes(args[i]);
        const char *fault = std::memchr(text, 0, size_t(bytes)) ? " 有空字符（NUL）"
                            : !validUtf8(text, bytes)          ? " 有不是 UTF-8 的文字"
                                                               : nullptr;
        if (fault) {
            textFault = std::string("表 ") + reinterpret_cast<const char *>(sqlite3_value_text(args[0])) + " 的 " +
                        reinterpret_cast<const char *>(sqlite3_value_text(args[i - 1])) + fault;
            sqlite3_result_error(context, textFault.c_str(), -1);
            return;
        }
    }
    sqlite3_result_int(context, 1);
}

// The source's whole structure, before a row of it is read: every page of
// every table reached once and only once, each well formed, the free pages
// free, every record whole. Pages that are each well formed can still make a
// wrong tree (a table's root overwritten by one of its own leaves, a leaf of
// another table or a free page in use), which a read would take as a table
// of fewer or other rows.
void checkIntegrity(sqlite3 *db)
{
    const char *what = "无法检查它的结构";
    Statement check(db, "PRAGMA src.integrity_check(1)", what);
    if (!check.step(what))
        refuseDamaged(what, {});
    std::string first = check.text(0);
    if (first == "ok")
        return;
    // SQLite names the attached schema on a line of its own first.
    const std::string banner = "*** in database src ***\n";
    if (first.compare(0, banner.size(), banner) == 0)
        first.erase(0, banner.size());
    refuseDamaged("结构检查未通过", first);
}

std::string literal(const std::string &text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// Stops any statement once the time is up.
int pastDeadline(void *deadline)
{
    return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point *>(deadline);
}

void limitProcess()
{
    const rlimit cpu{rlim_t(kSeconds), rlim_t(kSeconds) + 5};
    setrlimit(RLIMIT_CPU, &cpu);
#ifndef __SANITIZE_ADDRESS__
    // The address-sanitizer build reserves far more address space than it
    // uses; there the heap limit below bounds memory alone.
    const rlimit space{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &space);
#endif
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
}

void clean(const char *source, const char *target, int maxValueBytes, const std::map<std::string, Limit> &limits,
           const char *schema)
{
    if (sqlite3_libversion_number() < 3031000)
        refuse(std::string("系统的 SQLite 太旧：") + sqlite3_libversion());
    sqlite3_hard_heap_limit64(kHeapBytes);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);

    // The schema as this SQLite records it, from the program's own statements.
    Connection reference(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "内部错误");
    reference.exec(schema, "预算文件的表结构无效");
    const std::vector<SchemaRow> expected = schemaOf(reference, "main", "内部错误");

    struct stat st;
    if (stat(source, &st) != 0 || !S_ISREG(st.st_mode))
        refuse("不是普通文件");
    noteCut(source, st.st_size);
    if (stat(target, &st) == 0 || errno != ENOENT)
        refuse("目标文件已经存在");
    // One connection: the clean file as main, the source attached read-only
    // as "src", so that rows move table to table inside SQLite. Every switch
    // is set before the source's schema is first read. The clean file is the
    // owner's alone; it is opened here, and written only once the source has
    // passed every check.
    umask(077);
    targetCreated = true;
    Connection out(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                   "无法写入干净的副本");
    // No journal: the copy is new, written in one transaction, and removed on
    // any refusal. Set before the defensive switch, which refuses it.
    {
        Statement journal(out, "PRAGMA main.journal_mode = OFF", "无法写入干净的副本");
        if (!journal.step("无法写入干净的副本") || journal.text(0) != "off")
            refuse("无法写入干净的副本：日志无法关闭");
    }
    int off = 0;
    const struct
    {
        int op, value;
    } settings[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},       {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},  {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
        {SQLITE_DBCONFIG_DQS_DML, 0},         {SQLITE_DBCONFIG_DQS_DDL, 0},
        {SQLITE_DBCONFIG_ENABLE_FKEY, 0},     {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
    };
    for (const auto &setting : settings)
        if (sqlite3_db_config(out, setting.op, setting.value, &off) != SQLITE_OK)
            refuse("无法设置安全读取");
    sqlite3_limit(out, SQLITE_LIMIT_LENGTH, maxValueBytes);
    sqlite3_limit(out, SQLITE_LIMIT_ATTACHED, 1);
    sqlite3_progress_handler(out, 1000, pastDeadline, &deadline);
    const int kind = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    if (sqlite3_create_function_v2(out, "rz_utf8", -1, kind, nullptr, utf8Checked, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function_v2(out, "rz_bytes", -1, kind, nullptr, bytesOf, nullptr, nullptr, nullptr) != SQLITE_OK)
        refuse(out, "内部错误");
    out.exec("PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0; PRAGMA ignore_check_constraints = ON;"
             " PRAGMA main.synchronous = OFF; PRAGMA main.cache_size = -65536;",
             "无法写入干净的副本");
    {
        Statement attach(out, "ATTACH DATABASE ? AS src", "无法打开文件");
        attach.bindText(1, immutableUri(source), "无法打开文件");
        attach.step("无法打开文件");
    }

    const std::vector<SchemaRow> found = schemaOf(out, "src", "无法读取它的表结构");
    const std::string difference = schemaDifference(expected, found);
    if (!difference.empty())
        refuse("文件的表结构不是预算文件的：" + difference);
    checkIntegrity(out);
    if (!cutShort.empty()) // the pages it lacks held nothing SQLite missed
        refuseDamaged({}, {});
    const int applicationId = pragmaInt(out, "src.application_id");
    const int version = pragmaInt(out, "src.user_version");
    struct Table
    {
        std::string name;
        std::vector<std::string> columns, types;
    };
    std::vector<Table> tables;
    {
        Statement names(reference, "SELECT name FROM main.sqlite_master WHERE type = 'table' ORDER BY rowid", "内部错误");
        while (names.step("内部错误")) {
            Table t{names.text(0), {}, {}};
            Statement columns(reference, "SELECT name, type FROM pragma_table_info(?) ORDER BY cid", "内部错误");
            columns.bindText(1, t.name, "内部错误");
            while (columns.step("内部错误")) {
                t.columns.push_back(columns.text(0));
                t.types.push_back(columns.text(1));
            }
            tables.push_back(std::move(t));
        }
    }
    for (const Table &t : tables) {
        const auto limit = limits.find(t.name);
        if (limit == limits.end())
            refuse("内部错误：表 " + t.name + " 没有限额");
        checkLimit(out, t.name, t.columns, t.types, limit->second);
    }

    out.exec("PRAGMA main.application_id = " + std::to_string(applicationId) + "; PRAGMA main.user_version = " +
                 std::to_string(version) + "; BEGIN;",
             "无法写入干净的副本");
    out.exec(schema, "无法写入干净的副本");
    // Tables in the schema's own order, columns by the schema's names; the
    // named columns make SQLite read and write each value (a record is never
    // copied as it lies in the source), and the texts of a row's TEXT columns
    // pass the UTF-8 check in the statement that copies them.
    for (const Table &t : tables) {
        std::string list, texts;
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const std::string c = quoted(t.columns[i]);
            list += (list.empty() ? "" : ", ") + c;
            if (t.types[i] == "TEXT")
                texts += ", " + literal(t.columns[i]) + ", " + c;
        }
        std::string copy = "INSERT INTO main.";
        copy.append(quoted(t.name)).append(" (").append(list).append(") SELECT ").append(list).append(" FROM src.")
            .append(quoted(t.name));
        if (!texts.empty())
            copy.append(" WHERE rz_utf8(").append(literal(t.name)).append(texts).append(")");
        copy.append(" ORDER BY rowid");
        if (sqlite3_exec(out, copy.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (!textFault.empty())
                refuse(textFault);
            refuse(out, "表 " + t.name + " 无法读取或不合格式");
        }
    }
    out.exec("COMMIT;", "无法写入干净的副本");
    out.close("无法写入干净的副本");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: rezavuvir-ydkreader SOURCE TARGET MAX_VALUE_BYTES LIMITS SCHEMA\n");
        return 2;
    }
    limitProcess();
    try {
        char *end = nullptr;
        const long maxValue = std::strtol(argv[3], &end, 10);
        const std::map<std::string, Limit> limits = parseLimits(argv[4]);
        if (*end || maxValue <= 0 || maxValue > 1000000000 || limits.empty())
            return 2;
        clean(argv[1], argv[2], static_cast<int>(maxValue), limits, argv[5]);
        return 0;
    } catch (const Refusal &r) {
        std::fprintf(stderr, "%s\n", r.why.c_str());
        if (targetCreated)
            std::remove(argv[2]);
        return 1;
    } catch (const std::exception &e) {
        // Out of memory under the process's bound, for instance.
        std::fprintf(stderr, "无法读取文件：%s\n", e.what());
        if (targetCreated)
            std::remove(argv[2]);
        return 1;
    }
}
