#include "Database.h"
#include "DbError.h"
#include "Transaction.h"
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) AS N FROM T")).fieldByName("N").asInt(), texts.size());
}

TEST_F(DatabaseTest, ContainsMatchesSpecialCharactersLiterally)
{
    for (const char *t : {"100%", "100 percent", "a_b", "axb", "c\\d", "cd", "乳胶漆_白"})
        db.exec(QStringLiteral("INSERT INTO T (Mc) VALUES (?)"), {QString::fromUtf8(t)});
    auto find = [&](const QString &needle) {
        QStringList found;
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
    EXPECT_EQ(find("100").size(), 2);
}

TEST_F(DatabaseTest, NullsAndEmptyResultsReadAsZeroOrEmpty)
{
    db.exec(QStringLiteral("INSERT INTO T (Mc, N) VALUES (NULL, NULL)"));
    DbResult r = db.query(QStringLiteral("SELECT Mc, N FROM T"));
    EXPECT_TRUE(r.fieldByName("N").isNull());
    EXPECT_EQ(r.fieldByName("N").asInt(), 0);
    EXPECT_EQ(r.fieldByName("Mc").asText(), QString());

    DbResult none = db.query(QStringLiteral("SELECT Mc, N FROM T WHERE 1=0"));
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.fieldByName("N").asInt(), 0);
    EXPECT_EQ(none.fieldByName("Mc").asText(), QString());
    EXPECT_THROW(none.fieldByName("NoSuchField"), DbError);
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
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) AS N FROM T")).fieldByName("N").asInt(), 0);

    {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO T (Mc) VALUES ('kept')"));
        tx.commit();
    }
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) AS N FROM T")).fieldByName("N").asInt(), 1);
}

TEST_F(DatabaseTest, WrongParameterCountIsAnError)
{
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO T (Mc, N) VALUES (?, ?)"), {"only one"}), DbError);
}

TEST(DatabaseFile, EncryptedFileNeedsItsKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("enc.dat"));
    Database::createFile(path, QStringLiteral("s3cret"));
    {
        Database db;
        db.open(path, QStringLiteral("s3cret"));
        db.execScript(QStringLiteral("CREATE TABLE X (A TEXT); INSERT INTO X VALUES ('秘密');"));
    }
    // A plain SQLite reader recognises a database by its header; this file has none.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray head = f.read(16);
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16));
    EXPECT_FALSE(f.readAll().contains(QStringLiteral("秘密").toUtf8()));
    f.close();
    // And the plain sqlite3 tool refuses it.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (!tool.isEmpty()) {
        QProcess p;
        p.start(tool, {path, QStringLiteral("SELECT count(*) FROM sqlite_master;")});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_NE(p.exitCode(), 0);
        EXPECT_TRUE(p.readAllStandardError().contains("not a database"));
    }

    Database plain;
    EXPECT_THROW(plain.open(path, QString()), DbError);
    EXPECT_FALSE(plain.isOpen());
    Database wrong;
    EXPECT_THROW(wrong.open(path, QStringLiteral("guess")), DbError);
    Database right;
    right.open(path, QStringLiteral("s3cret"));
    EXPECT_EQ(right.query(QStringLiteral("SELECT A FROM X")).fieldByName("A").asText(), QStringLiteral("秘密"));
}

TEST(DatabaseFile, CreateRefusesAnExistingFileAndOpenRefusesAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.ydk"));
    Database::createFile(path, QString());
    EXPECT_THROW(Database::createFile(path, QString()), DbError);
    Database db;
    EXPECT_THROW(db.open(dir.filePath(QStringLiteral("missing.dat")), QString()), DbError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.dat"))));
}

} // namespace
