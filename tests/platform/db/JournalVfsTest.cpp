#include "Database.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 changedRows(const Database &db)
{
    return db.query(QStringLiteral("SELECT count(*) FROM T WHERE Mc <> printf('行%d', ID)")).field(0, 0).asInt64();
}

} // namespace

// The journal's gathered writes must be in the file whenever SQLite counts on
// them: when it rolls a transaction back, and when a crash leaves the journal
// for the next opening. A cache of a few pages makes a wide change write its
// pages into the file before the commit, as a crash would find them.
TEST(JournalVfs, AChangeCutShortIsUndoneFromItsJournal)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.dat"));
    const QString key = QStringLiteral("key");
    Database::createFile(file, key);
    Database db;
    db.open(file, key);
    db.execScript(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Mc TEXT);"
                                 "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
                                 " INSERT INTO T SELECT I, printf('行%d', I) FROM N;"));
    const QByteArray before = contents(file);
    db.execScript(QStringLiteral("PRAGMA cache_size = 8; BEGIN; UPDATE T SET Mc = Mc || ' 改过了';"));
    ASSERT_NE(contents(file), before) << "the change stayed in the cache";

    // The state a crash at this point leaves: the file and its journal.
    const QString crashed = dir.filePath(QStringLiteral("crashed"));
    ASSERT_TRUE(QDir().mkpath(crashed));
    ASSERT_TRUE(QFile::copy(file, crashed + QStringLiteral("/t.dat")));
    ASSERT_TRUE(QFile::copy(file + QStringLiteral("-journal"), crashed + QStringLiteral("/t.dat-journal")));

    db.execScript(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(changedRows(db), 0);

    Database reopened;
    reopened.open(crashed + QStringLiteral("/t.dat"), key);
    EXPECT_EQ(changedRows(reopened), 0);
    EXPECT_EQ(reopened.query(QStringLiteral("PRAGMA integrity_check")).field(0, 0).asText(), QStringLiteral("ok"));
    EXPECT_FALSE(QFile::exists(crashed + QStringLiteral("/t.dat-journal")));
}
