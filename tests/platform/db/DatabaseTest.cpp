/*
 * Exercises a SQLite-backed Database wrapper and the DbResult and DbRowView readers over it. Each
 * DatabaseTest case gets its own unkeyed file holding table T with an AUTOINCREMENT key; the
 * DatabaseFile and DatabaseJournal tests build their own files, some keyed and some legacy. A
 * Transaction only writes once the outermost scope commits, and the connection reports a failed
 * rollback on its next statement. Errors reach the caller as DbError, carrying a code and a
 * message; for faults the user can mend, the message names the file.
 */
#include "Database.h"
#include "DbError.h"
#include "DbRowView.h"
#include "Transaction.h"
#include "common/NoPermissionOverride.h"
#include "common/StatementRefusal.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// The AUTOINCREMENT key lets the insert test expect keys above 0 that rise by one per row.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("t.db"));
        Database::createFile(path, QString());
        db.open(path, QString());
        db.execScript(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, Mc TEXT, N INTEGER)"));
    }
    QTemporaryDir dir;
    QString path;
    Database db;
};

TEST_F(DatabaseTest, TextRoundTripsThroughBoundParameters)
{
    // The texts hold quotes, LIKE wildcards, a string shaped like SQL, full-width characters with
    // a backslash, and a null QString. Each must come back unchanged and be matched by = exactly
    // once. The null QString must therefore be stored as something other than SQL NULL, since NULL
    // equals nothing.
    const QStringList texts{QStringLiteral("O'Brien's \"地板\""), QStringLiteral("100%"), QStringLiteral("a_b"),
                            QStringLiteral("'; DROP TABLE T; --"), QStringLiteral("瓷砖（600×600）\\"), QString()};
    for (const QString &t : texts) {
        qint64 id = db.insert(QStringLiteral("INSERT INTO T (Mc) VALUES (?)"), {t});
        DbResult r = db.query(QStringLiteral("SELECT Mc FROM T WHERE ID = ?"), {id});
        ASSERT_EQ(r.recordCount(), 1);
        EXPECT_EQ(r.fieldByName(QStringLiteral("mc")).asText(), t);
        EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) AS N FROM T WHERE Mc = ?"), {t}).fieldByName("N").asInt(),
                  1);
    }
    // A total of six rows shows that no text, including the DROP string, ran as a statement.
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) AS N FROM T")).fieldByName("N").asInt(), texts.size());
}

TEST_F(DatabaseTest, RowsReadInPlaceGiveWhatAQueryGives)
{
    // In the third row, 2.5 goes into the INTEGER column N. Under SQLite's affinity rules it stays
    // a real, and Mc holds a blob.
    db.exec(QStringLiteral("INSERT INTO T (Mc, N) VALUES ('瓷砖', 3), (NULL, NULL), (CAST('ab' AS BLOB), 2.5), ('', -7)"));
    const QString sql = QStringLiteral("SELECT ID, Mc, N FROM T WHERE ID > ? ORDER BY ID");
    std::vector<QVariantList> seen;
    std::vector<DbRowView::Type> types;
    // The callback sees each row in place. The lists built from value() must equal
    // DbResult::rows() for the same SQL and binding.
    db.forEachRow(sql, {0}, [&](const DbRowView &row) {
        seen.push_back({row.value(0), row.value(1), row.value(2)});
        types.push_back(row.type(1));
    });
    EXPECT_EQ(seen, db.query(sql, {0}).rows());
    // The empty string in the fourth row is still Text, not Null.
    EXPECT_EQ(types, (std::vector<DbRowView::Type>{DbRowView::Text, DbRowView::Null, DbRowView::Blob, DbRowView::Text}));
    // An unknown column fails when the statement is prepared, so the call throws and the callback
    // never runs.
    EXPECT_THROW(db.forEachRow(QStringLiteral("SELECT nothing FROM T"), {}, [](const DbRowView &) {}), DbError);
}

TEST_F(DatabaseTest, ContainsMatchesSpecialCharactersLiterally)
{
    // Each string with a special character sits beside a near miss that would match if the
    // character acted as a wildcard. "100 percent" pairs with %, "axb" with _, and "cd" with the
    // backslash.
    for (const char *t : {"100%", "100 percent", "a_b", "axb", "c\\d", "cd", "乳胶漆_白"})
        db.exec(QStringLiteral("INSERT INTO T (Mc) VALUES (?)"), {QString::fromUtf8(t)});
    auto find = [&](const QString &needle) {
        QStringList found;
        // kLikeEscape goes right after the placeholder so that the escapes added by
        // containsPattern take effect. ORDER BY ID keeps the results in insertion order for the
        // list comparisons.
        DbResult r = db.query(QStringLiteral("SELECT Mc FROM T WHERE Mc LIKE ?") + Database::kLikeEscape
                                  + QStringLiteral(" ORDER BY ID"),
                              {Database::containsPattern(needle)});
        for (; !r.eof(); r.next())
            found << r.fieldByName("Mc").asText();
        return found;
    };
    EXPECT_EQ(find("%"), QStringList{"100%"});
    EXPECT_EQ(find("_"), (QStringList{"a_b", QStringLiteral("乳胶漆_白")}));
    EXPECT_EQ(find("\\"), QStringList{"c\\d"});
    EXPECT_EQ(find(QStringLiteral("胶漆")), QStringList{QStringLiteral("乳胶漆_白")});
    // The needle "100" is found inside both "100%" and "100 percent", so the pattern matches
    // anywhere in the text, not only the whole of it.
    EXPECT_EQ(find("100").size(), 2);
}

TEST_F(DatabaseTest, NullsAndEmptyResultsReadAsZeroOrEmpty)
{
    db.exec(QStringLiteral("INSERT INTO T (Mc, N) VALUES (NULL, NULL)"));
    DbResult r = db.query(QStringLiteral("SELECT Mc, N FROM T"));
    EXPECT_TRUE(r.fieldByName("N").isNull());
    // A NULL is reported by isNull, yet asInt reads it as 0 and asText as empty text.
    EXPECT_EQ(r.fieldByName("N").asInt(), 0);
    EXPECT_EQ(r.fieldByName("Mc").asText(), QString());

    DbResult none = db.query(QStringLiteral("SELECT Mc, N FROM T WHERE 1=0"));
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_TRUE(none.eof());
    // A result with no rows reads its known columns as 0 or empty instead of throwing. Only an
    // unknown name still throws.
    EXPECT_EQ(none.fieldByName("N").asInt(), 0);
    EXPECT_EQ(none.fieldByName("Mc").asText(), QString());
    EXPECT_THROW(none.fieldByName("NoSuchField"), DbError);

    // A row the result lacks reads as NULL; a column it lacks, by name or by
    // position, is the query's fault.
    EXPECT_TRUE(r.field(1, 0).isNull());
    EXPECT_TRUE(r.field(-1, QStringLiteral("N")).isNull());
    for (int column : {-1, 2}) {
        EXPECT_THROW(r.field(0, column), DbError) << column;
        EXPECT_THROW(none.field(0, column), DbError) << column;
    }
}

TEST_F(DatabaseTest, InsertReturnsTheNumberedKey)
{
    qint64 a = db.insert(QStringLiteral("INSERT INTO T (Mc) VALUES (?)"), {"a"});
    qint64 b = db.insert(QStringLiteral("INSERT INTO T (Mc) VALUES (?)"), {"b"});
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(db.query(QStringLiteral("SELECT Mc FROM T WHERE ID = ?"), {b}).fieldByName("Mc").asText(), "b");
}

TEST_F(DatabaseTest, FailureInsideTransactionLeavesNothingWritten)
{
    // The inner scope commits, but the outer one is left by the exception without committing. Its
    // destructor must undo 'two' as well as 'one', so an inner commit writes nothing on its own.
    auto writeTwoThenFail = [&] {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO T (Mc) VALUES ('one')"));
        {
            Transaction inner(db);
            db.exec(QStringLiteral("INSERT INTO T (Mc) VALUES ('two')"));
            inner.commit();
        }
        db.exec(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
        tx.commit();
    };
    EXPECT_THROW(writeTwoThenFail(), DbError);
    // Once the exception has passed, the connection is out of the transaction and the table is
    // empty.
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) AS N FROM T")).fieldByName("N").asInt(), 0);

    {
        // The connection stays usable afterwards: a fresh transaction commits one row.
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO T (Mc) VALUES ('kept')"));
        tx.commit();
    }
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) AS N FROM T")).fieldByName("N").asInt(), 1);
}

// A rollback that fails leaves nothing pending for a later scope to join or
// commit: the next statement undoes the whole transaction and says why, and
// the connection goes on from there. A scope nested in another leaves the
// undoing to the connection too, so the outer one cannot land half of it.
TEST_F(DatabaseTest, AFailedRollbackIsReportedAndUndoneBeforeTheNextStatement)
{
    const auto rows = [&] { return db.query(QStringLiteral("SELECT count(*) FROM T")).field(0, 0).asInt(); };
    // The first pass makes t the outermost transaction. The second nests t inside outer, so that
    // the owed undo must also block the outer scope.
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested" : "outermost");
        {
            // The test relies on refuse making the rollback that t's destructor issues fail for as
            // long as refuse lives.
            TStatementRefusal refuse(db, TStatementRefusal::Rollback);
            {
                std::optional<Transaction> outer;
                if (nested)
                    outer.emplace(db);
                try {
                    Transaction t(db);
                    db.exec(QStringLiteral("INSERT INTO T (Mc) VALUES ('lost')"));
                    // Leaving t uncommitted through the throw makes its destructor attempt the
                    // rollback, and that rollback is refused.
                    throw std::runtime_error("stop");
                } catch (const std::runtime_error &) {
                }
                EXPECT_TRUE(db.owesRollback());
                if (nested) {
                    // The outer scope goes on: its next write is refused.
                    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO T (Mc) VALUES ('outer')")), DbError);
                    EXPECT_THROW(outer->commit(), DbError);
                }
            }
            if (!nested) {
                // Undoing is still refused: nothing runs, the rollback stays owed.
                EXPECT_THROW(rows(), DbError);
                EXPECT_TRUE(db.inTransaction());
                EXPECT_TRUE(db.owesRollback());
            }
        }
        // With refuse gone, the next statement performs the owed rollback and then throws. The
        // message carries both the wrapper's own wording and SQLite's reason.
        try {
            rows();
            ADD_FAILURE() << "the failed rollback was not reported";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("撤销时出错"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("not authorized"))) << e.message().toStdString();
        }
        EXPECT_FALSE(db.inTransaction());
        EXPECT_FALSE(db.owesRollback());
        // The count of 0 shows that 'lost' was undone.
        EXPECT_EQ(rows(), 0);
        // Usable: a transaction lands as usual.
        Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO T (Mc) VALUES ('kept')"));
        t.commit();
        EXPECT_EQ(rows(), 1);
        // The table is emptied so that the second pass starts again from no rows.
        db.exec(QStringLiteral("DELETE FROM T"));
    }
}

TEST_F(DatabaseTest, WrongParameterCountIsAnError)
{
    // One value for two placeholders is refused; the missing parameter is not bound as NULL.
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO T (Mc, N) VALUES (?, ?)"), {"only one"}), DbError);
}

TEST_F(DatabaseTest, OneStatementACallAndScriptsForMore)
{
    // Anything but blanks, semicolons and comments after the first statement is
    // refused before anything runs.
    for (const char *sql : {"INSERT INTO T (N) VALUES (1); INSERT INTO T (N) VALUES (2)",
                            "INSERT INTO T (N) VALUES (1);x", "INSERT INTO T (N) VALUES (1); DELETE FROM NoSuchTable"}) {
        // The third statement would fail if it ran. The count of 0 below shows that none of these
        // calls ran even the first statement.
        EXPECT_THROW(db.exec(QString::fromLatin1(sql)), DbError) << sql;
        EXPECT_THROW(db.query(QString::fromLatin1(sql)), DbError) << sql;
        EXPECT_THROW(db.insert(QString::fromLatin1(sql)), DbError) << sql;
    }
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) AS N FROM T")).fieldByName("N").asInt(), 0);

    // Each of the five forms inserts one row, and exec returns that change count of 1. With the
    // two script rows, that makes 7.
    for (const char *sql : {"INSERT INTO T (N) VALUES (1)", "INSERT INTO T (N) VALUES (1);",
                            "INSERT INTO T (N) VALUES (1) ; \n\t ", "INSERT INTO T (N) VALUES (1); -- done",
                            "INSERT INTO T (N) VALUES (1);; /* end */"})
        EXPECT_EQ(db.exec(QString::fromLatin1(sql)), 1) << sql;
    db.execScript(QStringLiteral("INSERT INTO T (N) VALUES (2); INSERT INTO T (N) VALUES (3)"));
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) AS N FROM T")).fieldByName("N").asInt(), 7);
}

TEST_F(DatabaseTest, IntegerReadsRefuseWhatDoesNotFit)
{
    // The values chosen span these cases. 1e30 lies beyond 64 bits, and 2.5 is not whole.
    // 9223372036854775807.0 rounds as a double to 2^63, one past the largest qint64, while -2^63
    // is exact. 3000000000 fits in 64 bits but not 32. The texts convert only when they hold a
    // whole number that fits.
    DbResult r = db.query(QStringLiteral("SELECT 1e30 AS Big, -1e30 AS Small, 2.5 AS Half, 4.0 AS Four, "
                                         "3000000000 AS Wide, -2147483648 AS Lowest, 9223372036854775807 AS Max64, "
                                         "9223372036854775807.0 AS Max64Real, -9223372036854775808.0 AS Min64Real, "
                                         "'12' AS Txt, '2.5' AS HalfTxt, '1e30' AS BigTxt, 'abc' AS Word"));
    EXPECT_THROW(r.fieldByName("Big").asInt64(), DbError);
    EXPECT_THROW(r.fieldByName("Small").asInt64(), DbError);
    EXPECT_THROW(r.fieldByName("Half").asInt64(), DbError);
    EXPECT_THROW(r.fieldByName("Max64Real").asInt64(), DbError); // rounds to 2^63
    EXPECT_EQ(r.fieldByName("Min64Real").asInt64(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(r.fieldByName("Four").asInt(), 4);
    EXPECT_DOUBLE_EQ(r.fieldByName("Half").asDouble(), 2.5);
    EXPECT_EQ(r.fieldByName("Wide").asInt64(), 3000000000LL);
    EXPECT_THROW(r.fieldByName("Wide").asInt(), DbError);
    EXPECT_EQ(r.fieldByName("Lowest").asInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(r.fieldByName("Max64").asInt64(), std::numeric_limits<qint64>::max());
    EXPECT_THROW(r.fieldByName("Max64").asInt(), DbError);
    EXPECT_EQ(r.fieldByName("Txt").asInt(), 12);
    EXPECT_THROW(r.fieldByName("HalfTxt").asInt(), DbError);
    EXPECT_THROW(r.fieldByName("BigTxt").asInt64(), DbError);
    EXPECT_THROW(r.fieldByName("Word").asInt(), DbError); // no number, never 0
}

// A new encrypted file in dir holding table X with one row, text.
QString keyedFile(const QTemporaryDir &dir, const char *name, const QString &key, const QString &text)
{
    QString path = dir.filePath(QString::fromLatin1(name));
    Database::createFile(path, key);
    Database db;
    db.open(path, key);
    db.execScript(QStringLiteral("CREATE TABLE X (A TEXT);"));
    db.exec(QStringLiteral("INSERT INTO X VALUES (?)"), {text});
    return path;
}

TEST(DatabaseFile, EncryptedFileNeedsItsKey)
{
    QTemporaryDir dir;
    const QString path = keyedFile(dir, "enc.dat", QStringLiteral("s3cret"), QStringLiteral("秘密"));
    // A plain SQLite reader recognises a database by its header; this file has none.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray head = f.read(16);
    // readAll continues after the 16 header bytes. The text's UTF-8 bytes must not appear anywhere
    // in the file either.
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16));
    EXPECT_FALSE(f.readAll().contains(QStringLiteral("秘密").toUtf8()));
    f.close();
    // And the plain sqlite3 tool refuses it.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // The check against the command-line tool is skipped when no sqlite3 executable is on the
    // PATH. Otherwise the tool is given ten seconds to finish.
    if (!tool.isEmpty()) {
        QProcess p;
        p.start(tool, {path, QStringLiteral("SELECT count(*) FROM sqlite_master;")});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_NE(p.exitCode(), 0);
        EXPECT_TRUE(p.readAllStandardError().contains("not a database"));
    }

    Database plain;
    // Opening with no key or with a wrong key throws, and the failed opening leaves the connection
    // closed.
    EXPECT_THROW(plain.open(path, QString()), DbError);
    EXPECT_FALSE(plain.isOpen());
    Database wrong;
    EXPECT_THROW(wrong.open(path, QStringLiteral("guess")), DbError);
    Database right;
    right.open(path, QStringLiteral("s3cret"));
    EXPECT_EQ(right.query(QStringLiteral("SELECT A FROM X")).fieldByName("A").asText(), QStringLiteral("秘密"));
}

// A file as the first builds made it: the cipher's smaller pages.
void createLegacyFile(const QString &path, const QByteArray &key)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_key(db, key.constData(), static_cast<int>(key.size())), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA cipher_page_size = 1024; CREATE TABLE X (A TEXT);"
                           " INSERT INTO X VALUES ('旧文件');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST(DatabaseFile, NewFilesGetLargePagesAndOldFilesStillOpen)
{
    QTemporaryDir dir;
    const QString fresh = keyedFile(dir, "new.dat", QStringLiteral("k"), QStringLiteral("新文件"));
    const QString old = dir.filePath(QStringLiteral("old.dat"));
    createLegacyFile(old, "k");

    const struct { QString path; int pageSize; const char *text; } files[] = {
        {fresh, Database::kPageSize, "新文件"}, {old, Database::kLegacyPageSize, "旧文件"}};
    for (const auto &f : files) {
        // A file made of whole pages has a size that divides evenly by its page size.
        EXPECT_EQ(QFileInfo(f.path).size() % f.pageSize, 0) << f.text;
        Database db;
        db.open(f.path, QStringLiteral("k"));
        // page_size must read back as each file's own size. That means opening finds the legacy
        // page size, and the following insert shows the file is still writable.
        EXPECT_EQ(db.query(QStringLiteral("PRAGMA page_size")).field(0, 0).asInt(), f.pageSize) << f.text;
        EXPECT_EQ(db.query(QStringLiteral("SELECT A FROM X")).field(0, 0).asText(), QString::fromUtf8(f.text));
        db.exec(QStringLiteral("INSERT INTO X VALUES ('再写')"));
        // A wrong key is still told as such, whatever the pages.
        Database wrong;
        try {
            wrong.open(f.path, QStringLiteral("guess"));
            ADD_FAILURE() << f.text;
        } catch (const DbError &e) {
            // A wrong key gives SQLITE_NOTADB whichever page size the file uses.
            EXPECT_EQ(e.code(), SQLITE_NOTADB) << f.text;
        }
        EXPECT_FALSE(wrong.isOpen());
    }
}

TEST(DatabaseFile, DataStampMovesWithEveryChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.db"));
    Database::createFile(path, QString());
    Database db;
    db.open(path, QString());
    db.execScript(QStringLiteral("CREATE TABLE X (A INTEGER); INSERT INTO X VALUES (1);"));
    Database other;
    other.open(path, QString());

    // Reads, whether made by this connection or by another, leave the stamp equal.
    Database::DataStamp before = db.dataStamp();
    db.query(QStringLiteral("SELECT * FROM X"));
    other.query(QStringLiteral("SELECT * FROM X"));
    EXPECT_EQ(db.dataStamp(), before) << "reads change nothing";

    const struct { const char *what; std::function<void()> change; } changes[] = {
        {"own write", [&] { db.exec(QStringLiteral("UPDATE X SET A = A + 1")); }},
        {"own write undone",
         [&] {
             Transaction t(db);
             db.exec(QStringLiteral("UPDATE X SET A = A + 1"));
         }},
        {"another connection's commit", [&] { other.exec(QStringLiteral("UPDATE X SET A = A + 1")); }},
        {"reopened", [&] { db.open(path, QString()); }},
    };
    for (const auto &c : changes) {
        before = db.dataStamp();
        c.change();
        EXPECT_FALSE(db.dataStamp() == before) << c.what;
    }
}

TEST(DatabaseFile, CreateRefusesAnExistingFileAndOpenRefusesAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.ydk"));
    Database::createFile(path, QString());
    // A second createFile on the same path throws. An open of a missing path throws and must not
    // create the file.
    EXPECT_THROW(Database::createFile(path, QString()), DbError);
    Database db;
    EXPECT_THROW(db.open(dir.filePath(QStringLiteral("missing.dat")), QString()), DbError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.dat"))));
}

// What the user can mend is said in his words, naming the file, with what to
// do; the statement changes nothing and reading goes on where it can.
TEST(DatabaseFile, ReadOnlyFullAndVanishedFilesAreSaidInChinese)
{
    // Each case arranges one failure and names the DbError code and the wording the message must
    // contain.
    const struct
    {
        const char *what;
        std::function<void(const QString &dir, const QString &file, Database &db)> arrange;
        int code;
        const char *says;
    } cases[] = {
        {"read-only file", [](const QString &, const QString &file, Database &db) {
             db.close();
             QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             db.open(file, QStringLiteral("key"));
         }, DbError::kReadOnly, "只读"},
        {"read-only folder", [](const QString &dir, const QString &, Database &) {
             QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
         }, DbError::kCantOpen, "只读"},
        {"full disk", [](const QString &, const QString &, Database &db) {
             // A cap of 8 pages leaves no room for the blob of 100000 bytes that is inserted
             // below.
             db.execScript(QStringLiteral("PRAGMA max_page_count = 8"));
         }, DbError::kFull, "磁盘已满"},
        {"vanished", [](const QString &dir, const QString &, Database &) { QDir(dir).removeRecursively(); },
         DbError::kReadOnly, "已经不在原处"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        const QString dir = root.filePath(QStringLiteral("data"));
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/t.dat");
        Database::createFile(file, QStringLiteral("key"));
        {
            Database db;
            db.open(file, QStringLiteral("key"));
            db.execScript(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, B BLOB)"));
            db.exec(QStringLiteral("INSERT INTO T (B) VALUES (zeroblob(100))"));
        }
        NoPermissionOverride asAUser;
        Database db;
        db.open(file, QStringLiteral("key"));
        c.arrange(dir, file, db);
        try {
            Transaction t(db);
            db.exec(QStringLiteral("INSERT INTO T (B) VALUES (zeroblob(100000))"));
            t.commit();
            ADD_FAILURE() << "the write went through";
        } catch (const DbError &e) {
            EXPECT_EQ(e.code(), c.code) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("请"))) << e.message().toStdString();
        }
        // The one row is still there and can be read. The failed statement changed nothing, even
        // when the folder has vanished.
        EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM T")).field(0, 0).asInt(), 1);
        // The folder's permissions are restored so that QTemporaryDir can remove it.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A failing disk has its own words; anything else keeps the database's.
    const QString file = QStringLiteral("/data/t.dat");
    // FromStatement maps the extended code SQLITE_IOERR_WRITE to kIoErr and keeps the extended
    // code as well. A unique-constraint failure keeps SQLite's message unchanged.
    const DbError io = DbError::FromStatement(SQLITE_IOERR_WRITE, QStringLiteral("disk I/O error"), file);
    EXPECT_EQ(io.code(), DbError::kIoErr);
    EXPECT_EQ(io.extendedCode(), SQLITE_IOERR_WRITE);
    EXPECT_TRUE(io.message().startsWith(QStringLiteral("读写文件“/data/t.dat”时出错"))) << io.message().toStdString();
    EXPECT_EQ(DbError::FromStatement(SQLITE_CONSTRAINT_UNIQUE, QStringLiteral("UNIQUE constraint failed: T.ID"), file)
                  .message(),
              QStringLiteral("UNIQUE constraint failed: T.ID"));
}

} // namespace

namespace {

QByteArray fileContents(const QString &file)
{
    QFile f(file);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 changedRows(const Database &db)
{
    // Counts the rows whose Mc no longer holds its original text, which is '行' followed by the ID.
    // A count of 0 means every row was restored.
    return db.query(QStringLiteral("SELECT count(*) FROM T WHERE Mc <> printf('行%d', ID)")).field(0, 0).asInt64();
}

} // namespace

// A change cut short is undone from its journal: by the connection that rolls
// it back, and by the next opening after a crash. A cache of a few pages makes
// a wide change write its pages into the file before the commit, as a crash
// would find them.
TEST(DatabaseJournal, AChangeCutShortIsUndoneFromItsJournal)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.dat"));
    const QString key = QStringLiteral("key");
    Database::createFile(file, key);
    Database db;
    db.open(file, key);
    // 3000 rows make the update below touch many pages.
    db.execScript(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Mc TEXT);"
                                 "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
                                 " INSERT INTO T SELECT I, printf('行%d', I) FROM N;"));
    const QByteArray before = fileContents(file);
    // With a cache of 8 pages, the unfinished transaction's changed pages spill into the file
    // before any commit. The assertion checks that the file really changed.
    db.execScript(QStringLiteral("PRAGMA cache_size = 8; BEGIN; UPDATE T SET Mc = Mc || ' 改过了';"));
    ASSERT_NE(fileContents(file), before) << "the change stayed in the cache";

    // The state a crash at this point leaves: the file and its journal.
    const QString crashed = dir.filePath(QStringLiteral("crashed"));
    ASSERT_TRUE(QDir().mkpath(crashed));
    // These copies are made while the transaction is still open. The copied file holds
    // half-written pages, and the copied journal holds the pages as they were.
    ASSERT_TRUE(QFile::copy(file, crashed + QStringLiteral("/t.dat")));
    ASSERT_TRUE(QFile::copy(file + QStringLiteral("-journal"), crashed + QStringLiteral("/t.dat-journal")));

    db.execScript(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(changedRows(db), 0);

    Database reopened;
    // Opening the copy finds the journal left beside it and undoes the change. The journal is then
    // removed, and the file passes integrity_check.
    reopened.open(crashed + QStringLiteral("/t.dat"), key);
    EXPECT_EQ(changedRows(reopened), 0);
    EXPECT_EQ(reopened.query(QStringLiteral("PRAGMA integrity_check")).field(0, 0).asText(), QStringLiteral("ok"));
    EXPECT_FALSE(QFile::exists(crashed + QStringLiteral("/t.dat-journal")));
}
