#include "DataMod.h"
#include "DbError.h"
#include "Schema.h"
#include "uPubDefine.h"
#include "common/DiskFaults.h"
#include "common/FileSystemFaults.h"
#include "common/SmallDisk.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

namespace {

// A data folder and an asset folder of their own; every box is recorded.
class DataModTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oldAssets = qgetenv("REZAVUVIR_ASSET_DIR");
        qputenv("REZAVUVIR_DATA_DIR", data.path().toLocal8Bit());
        qputenv("REZAVUVIR_ASSET_DIR", assets.path().toLocal8Bit());
        uPubDefine::DatabasePassword = QStringLiteral("right1");
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            shown << r;
            return SkinMessage::mrOk;
        });
    }
    void TearDown() override
    {
        SkinMessage::setInterceptor(nullptr);
        uPubDefine::ClearDatabasePassword();
        qunsetenv("REZAVUVIR_DATA_DIR");
        qputenv("REZAVUVIR_ASSET_DIR", oldAssets);
    }
    // A library with the full schema and one category named `marker`.
    static void makeLibrary(const QString &file, const QString &key, const QString &marker)
    {
        Database::createFile(file, key);
        Database db;
        db.open(file, key);
        TSchema::Create(db);
        db.exec(QStringLiteral("INSERT INTO ZxFl (FlID, FlDm, FlMc) VALUES (1, 'A', ?)"), {marker});
    }
    static QString marker(TDM &dm)
    {
        return dm.AQryTemp.open(QStringLiteral("SELECT FlMc FROM ZxFl")).fieldByName("FlMc").asText();
    }
    static QString native(const QString &path) { return QDir::toNativeSeparators(path); }
    static void writeFile(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir data, assets;
    QByteArray oldAssets;
    QList<SkinMessage::Request> shown;
};

TEST_F(DataModTest, FirstStartCopiesTheShippedLibraryAndNeverOverwritesOne)
{
    makeLibrary(TDM::ShippedLibrary(), QStringLiteral("right1"), QStringLiteral("随附"));
    {
        TDM dm;
        ASSERT_TRUE(dm.ACon.isOpen());
        EXPECT_EQ(marker(dm), QStringLiteral("随附"));
        dm.ACon.exec(QStringLiteral("UPDATE ZxFl SET FlMc = '我的'"));
    }
    EXPECT_TRUE(QFile::exists(uPubDefine::DatabaseFile()));
    EXPECT_FALSE(QFile::exists(uPubDefine::DatabaseFile() + QStringLiteral(".part")));
    // The second start opens the user's own library, changes and all.
    {
        TDM dm;
        ASSERT_TRUE(dm.ACon.isOpen());
        EXPECT_EQ(marker(dm), QStringLiteral("我的"));
    }
    EXPECT_TRUE(shown.isEmpty());

    // Not even a file that is no library is replaced.
    QFile::remove(uPubDefine::DatabaseFile());
    writeFile(uPubDefine::DatabaseFile(), QByteArray());
    {
        TDM dm;
        EXPECT_FALSE(dm.ACon.isOpen());
    }
    EXPECT_EQ(QFileInfo(uPubDefine::DatabaseFile()).size(), 0);
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(DataModTest, FailuresSayWhatIsWrongAndWhatToDo)
{
    const QString file = uPubDefine::DatabaseFile();
    QByteArray noise(4096, '\0');
    QRandomGenerator rng(11);
    for (char &c : noise)
        c = char(rng.bounded(256));
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        QStringList says;
    } cases[] = {
        {"wrong password", [&] { makeLibrary(file, QStringLiteral("other9"), QStringLiteral("x")); },
         {QStringLiteral("密码不对"), QStringLiteral("REZAVUVIR_DB_PASSWORD"), QStringLiteral("改名或删除")}},
        {"random bytes", [&] { writeFile(file, noise); },
         {QStringLiteral("不是本程序的资料库"), QStringLiteral("随附的资料库")}},
        {"zero bytes", [&] { writeFile(file, QByteArray()); },
         {QStringLiteral("不是本程序的资料库"), QStringLiteral("缺少资料表"), QStringLiteral("随附的资料库")}},
        {"tables missing", [&] { makeLibrary(file, QStringLiteral("right1"), QStringLiteral("x")); 
                                 Database db; db.open(file, QStringLiteral("right1"));
                                 db.exec(QStringLiteral("DROP TABLE KhZl")); },
         {QStringLiteral("缺少资料表 KhZl")}},
        {"nothing at all", [] {}, {QStringLiteral("不存在"), QStringLiteral("重新安装"), TDM::ShippedLibrary()}},
    };
    for (const auto &c : cases) {
        QFile::remove(file);
        shown.clear();
        c.prepare();
        TDM dm;
        EXPECT_FALSE(dm.ACon.isOpen()) << c.name;
        ASSERT_EQ(shown.size(), 1) << c.name;
        EXPECT_EQ(shown[0].kind, SkinMessage::Error);
        const QString text = shown[0].text;
        EXPECT_TRUE(text.contains(file)) << c.name << ": " << text.toStdString();
        for (const QString &part : c.says)
            EXPECT_TRUE(text.contains(part)) << c.name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("file is"))) << c.name; // never the engine's English
        EXPECT_FALSE(text.contains(QStringLiteral("right1"))) << c.name;
        EXPECT_THROW(dm.AQryTemp.open(QStringLiteral("SELECT 1")), DbError);
    }

    // Mended, the library opens.
    QFile::remove(file);
    makeLibrary(file, QStringLiteral("right1"), QStringLiteral("好"));
    shown.clear();
    TDM dm;
    EXPECT_TRUE(dm.ACon.isOpen());
    EXPECT_TRUE(shown.isEmpty());
}

// Under a password setting the first start gives its copy of the shipped
// library (built password) that password, and a library that does not open
// under the setting names the setting, never its value.
TEST_F(DataModTest, PasswordSettingKeysTheFirstCopyAndIsNamedWhenALibraryRefusesIt)
{
    const QString builtIn = uPubDefine::BuiltInDatabasePassword();
    makeLibrary(TDM::ShippedLibrary(), builtIn, QStringLiteral("随附"));
    qputenv("REZAVUVIR_DB_PASSWORD", "mine5x");
    uPubDefine::BuildDatabasePassword();
    const QString file = uPubDefine::DatabaseFile();
    for (int start = 1; start <= 2; ++start) {
        TDM dm;
        ASSERT_TRUE(dm.ACon.isOpen()) << "start " << start;
        EXPECT_EQ(marker(dm), QStringLiteral("随附"));
    }
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));
    EXPECT_NO_THROW(Database().open(file, QStringLiteral("mine5x")));
    EXPECT_THROW(Database().open(file, builtIn), DbError);
    EXPECT_NO_THROW(Database().open(TDM::ShippedLibrary(), builtIn)); // the shipped one stays as it is

    // A library of another password, under the setting and without it.
    QFile::remove(file);
    makeLibrary(file, QStringLiteral("other9"), QStringLiteral("x"));
    for (bool setting : {true, false}) {
        shown.clear();
        if (!setting)
            uPubDefine::BuildDatabasePassword(); // the variable is gone: the built password
        TDM dm;
        EXPECT_FALSE(dm.ACon.isOpen());
        ASSERT_EQ(shown.size(), 1);
        const QString text = shown[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("REZAVUVIR_DB_PASSWORD"))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("所设的密码不同")), setting) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("mine5x")));
        EXPECT_FALSE(text.contains(builtIn));
    }
}

// What a crash leaves when the user then deletes the library as advised: the
// journal of a commit caught after the journal reached the disk (a failing
// disk failed the library's sync, and the rollback too), still hot. It holds
// pages of that library under the same password, so rolled back into a new
// library it would spoil it. Made by a real transaction in a folder of its own;
// the bytes, written beside the library's name, are what the crash left.
QByteArray hotJournalOfAnotherLibrary(const QString &key)
{
    QTemporaryDir other;
    const QString file = other.filePath(QStringLiteral("Rezavuvir.dat"));
    Database::createFile(file, key);
    {
        Database db;
        db.open(file, key);
        TSchema::Create(db);
        db.exec(QStringLiteral("INSERT INTO ZxFl (FlID, FlDm, FlMc) VALUES (1, 'A', '别的资料库')"));
        db.exec(QStringLiteral("INSERT INTO WjZl (WjID, WjMc, YsWj) VALUES (1, '旧', zeroblob(300000))"));
    }
    {
        TDiskFaults faults;
        faults.Arm({TDiskFaults::File::Database, TDiskFaults::Kind::SyncFails, 1, true});
        Database db;
        db.open(file, key);
        EXPECT_THROW(db.exec(QStringLiteral("UPDATE WjZl SET YsWj = randomblob(400000)")), DbError);
        EXPECT_GT(faults.Syncs(TDiskFaults::File::Journal), 0); // the journal reached the disk first
        db.close();
    }
    QFile journal(file + QStringLiteral("-journal"));
    EXPECT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray bytes = journal.readAll();
    // Hot: a rollback journal's header, pages after it.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("d9d505f920a163d7")));
    EXPECT_GT(bytes.size(), 64 * 1024);
    return bytes;
}

// A first start under a password setting whose password change meets a
// failing disk: the copy never counts, the start says why, and once the disk
// is mended the next start puts a library that opens with the password.
class FirstCopyTest : public DataModTest
{
protected:
    void SetUp() override
    {
        DataModTest::SetUp();
        makeLibrary(TDM::ShippedLibrary(), uPubDefine::BuiltInDatabasePassword(), QStringLiteral("随附"));
        // Pages enough that the password change journals many of them.
        Database db;
        db.open(TDM::ShippedLibrary(), uPubDefine::BuiltInDatabasePassword());
        QByteArray filler(qsizetype(512) * 1024, '\0');
        QRandomGenerator rng(5);
        for (char &c : filler)
            c = char(rng.bounded(256));
        db.exec(QStringLiteral("INSERT INTO WjZl (WjID, WjMc, YsWj) VALUES (1, '填充', ?)"), {filler});
        qputenv("REZAVUVIR_DB_PASSWORD", "mine5x");
        uPubDefine::BuildDatabasePassword();
    }
    // What the data folder holds besides nothing: the library, its copy or
    // a journal of either.
    QStringList leftovers() const
    {
        return QDir(data.path()).entryList(QDir::Files | QDir::Hidden);
    }
    // The library there opens with the setting's password, whole.
    void expectLibrary()
    {
        Database db;
        ASSERT_NO_THROW(db.open(uPubDefine::DatabaseFile(), QStringLiteral("mine5x")));
        EXPECT_EQ(db.query(QStringLiteral("PRAGMA integrity_check")).field(0, 0).asText(), QStringLiteral("ok"));
        EXPECT_EQ(db.query(QStringLiteral("SELECT FlMc FROM ZxFl")).field(0, 0).asText(), QStringLiteral("随附"));
    }
};

TEST_F(FirstCopyTest, AFailingDiskUnderThePasswordChangeLeavesNoLibraryThatRefusesIt)
{
    using File = TDiskFaults::File;
    using Kind = TDiskFaults::Kind;
    const QByteArray orphan = hotJournalOfAnotherLibrary(QStringLiteral("mine5x"));
    TDiskFaults faults;
    const QString file = uPubDefine::DatabaseFile();
    // What a good first start writes.
    faults.Count();
    {
        TDM dm;
        ASSERT_TRUE(dm.ACon.isOpen());
    }
    ASSERT_TRUE(shown.isEmpty());
    expectLibrary();
    const int journalWrites = faults.Writes(File::Journal), journalSyncs = faults.Syncs(File::Journal),
              libraryWrites = faults.Writes(File::Database), librarySyncs = faults.Syncs(File::Database);
    ASSERT_GT(journalWrites, 3 * 100); // a hundred pages and more journalled
    ASSERT_GT(journalSyncs, 0);
    ASSERT_GT(librarySyncs, 0);

    const TDiskFaults::Plan plans[] = {
        {File::Journal, Kind::NoSpace, 1, true},
        {File::Journal, Kind::NoSpace, journalWrites / 2, false},
        {File::Journal, Kind::ShortWrite, journalWrites, true},
        {File::Journal, Kind::SyncFails, 1, false},
        {File::Journal, Kind::SyncFails, journalSyncs, true},
        {File::Database, Kind::SyncFails, 1, false},
        {File::Database, Kind::SyncFails, librarySyncs, true},
        {File::Database, Kind::NoSpace, 1, true},
    };
    // Every plan once on a clean folder, once beside the hot journal of a
    // library that is gone (made before the plan is armed).
    for (const TDiskFaults::Plan &plan : plans) {
        for (bool besideAJournal : {false, true}) {
            SCOPED_TRACE(testing::Message() << "file " << int(plan.file) << " kind " << int(plan.kind) << " nth "
                                            << plan.nth << (plan.persists ? " on" : "")
                                            << (besideAJournal ? " beside a journal" : ""));
            if (plan.file == File::Database && plan.kind != Kind::SyncFails && libraryWrites == 0)
                continue; // the change does not grow the library
            for (const QString &name : leftovers())
                QFile::remove(data.filePath(name));
            if (besideAJournal)
                writeFile(file + QStringLiteral("-journal"), orphan);
            const QStringList aside = besideAJournal ? QStringList{QStringLiteral("Rezavuvir.dat-journal.orphan")}
                                                     : QStringList();
            shown.clear();
            faults.Arm(plan);
            {
                TDM dm;
                if (dm.ACon.isOpen()) {
                    EXPECT_EQ(shown.size(), besideAJournal ? 1 : 0);
                } else {
                    // Nothing of the copy stays, and the box says why.
                    EXPECT_EQ(leftovers(), aside);
                    ASSERT_EQ(shown.size(), 1);
                    EXPECT_TRUE(shown[0].text.contains(native(file))) << shown[0].text.toStdString();
                    EXPECT_FALSE(shown[0].text.contains(QStringLiteral("mine5x")));
                    EXPECT_EQ(shown[0].text.contains(QStringLiteral("改名为")), besideAJournal);
                }
            }
            faults.Clear();
            EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
            if (QFile::exists(file))
                expectLibrary();
            // The next start, on a mended disk.
            shown.clear();
            {
                TDM dm;
                ASSERT_TRUE(dm.ACon.isOpen());
                EXPECT_EQ(marker(dm), QStringLiteral("随附"));
            }
            EXPECT_TRUE(shown.isEmpty());
            expectLibrary();
        }
    }
}

// The same on a real small disk (a tmpfs only root may mount): room for the
// copy, none for the journal of its password change.
TEST_F(FirstCopyTest, ADiskWithRoomForTheCopyOnlySaysItIsFull)
{
    const qint64 size = QFileInfo(TDM::ShippedLibrary()).size();
    // Beside the hot journal of a library that is gone, which goes aside first.
    const QByteArray orphan = hotJournalOfAnotherLibrary(QStringLiteral("mine5x"));
    TSmallDisk disk(data.path(), size + size / 2 + orphan.size());
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs may be mounted here";
    writeFile(uPubDefine::DatabaseFile() + QStringLiteral("-journal"), orphan);
    for (int start = 1; start <= 2; ++start) {
        shown.clear();
        TDM dm;
        EXPECT_FALSE(dm.ACon.isOpen());
        ASSERT_EQ(shown.size(), 1);
        const QString text = shown[0].text;
        EXPECT_TRUE(text.contains(DbError::FromStatement(DbError::kFull, {}, uPubDefine::DatabaseFile()).message()))
            << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("“Rezavuvir.dat-journal”改名为")), start == 1) << text.toStdString();
        EXPECT_EQ(leftovers(), QStringList{QStringLiteral("Rezavuvir.dat-journal.orphan")});
    }
    // Room made, the next start puts the library.
    ASSERT_TRUE(disk.Resize(size * 3 + orphan.size()));
    shown.clear();
    {
        TDM dm;
        ASSERT_TRUE(dm.ACon.isOpen());
    }
    EXPECT_TRUE(shown.isEmpty());
    expectLibrary();
}

// The first start beside a journal (or log) of a library that is gone.
class OrphanJournalTest : public DataModTest
{
protected:
    void SetUp() override
    {
        DataModTest::SetUp();
        makeLibrary(TDM::ShippedLibrary(), QStringLiteral("right1"), QStringLiteral("随附"));
        Database shipped;
        shipped.open(TDM::ShippedLibrary(), QStringLiteral("right1"));
        for (int id = 2; id <= 300; ++id)
            shipped.exec(QStringLiteral("INSERT INTO ZxFl (FlID, FlDm, FlMc) VALUES (?, ?, '随附')"),
                         {id, QStringLiteral("D%1").arg(id)});
    }
    // The library in place is the shipped one, whole, rows and all.
    static void expectShipped()
    {
        Database db;
        ASSERT_NO_THROW(db.open(uPubDefine::DatabaseFile(), QStringLiteral("right1")));
        EXPECT_EQ(db.query(QStringLiteral("PRAGMA integrity_check")).field(0, 0).asText(), QStringLiteral("ok"));
        EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM ZxFl")).field(0, 0).asInt(), 300);
        EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM ZxFl WHERE FlMc <> '随附'")).field(0, 0).asInt(), 0);
        EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM WjZl")).field(0, 0).asInt(), 0);
    }
    static QByteArray readFile(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList entries() const { return QDir(data.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(OrphanJournalTest, TheFirstStartMovesItAsideAndPutsAWholeLibrary)
{
    const QString file = uPubDefine::DatabaseFile();
    const QByteArray journal = hotJournalOfAnotherLibrary(QStringLiteral("right1"));
    writeFile(file + QStringLiteral("-journal"), journal);
    // A name taken already: the next is used.
    writeFile(file + QStringLiteral("-journal.orphan"), "older");
    {
        TDM dm;
        ASSERT_TRUE(dm.ACon.isOpen());
        EXPECT_EQ(dm.ACon.query(QStringLiteral("PRAGMA integrity_check")).field(0, 0).asText(), QStringLiteral("ok"));
        EXPECT_EQ(dm.AQryTemp.open(QStringLiteral("SELECT count(*) AS n FROM ZxFl")).fieldByName("n").asInt(), 300);
    }
    expectShipped();
    // Kept, under a name that SQLite reads for no file; the user is told.
    EXPECT_EQ(readFile(file + QStringLiteral("-journal.orphan2")), journal);
    EXPECT_EQ(readFile(file + QStringLiteral("-journal.orphan")), "older");
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, SkinMessage::Information);
    const QString text = shown[0].text;
    for (const QString &part : {QStringLiteral("“Rezavuvir.dat-journal”改名为“Rezavuvir.dat-journal.orphan2”"),
                                native(file), QStringLiteral("恢复")})
        EXPECT_TRUE(text.contains(part)) << text.toStdString();

    // The next start has nothing to move and says nothing.
    shown.clear();
    {
        TDM dm;
        ASSERT_TRUE(dm.ACon.isOpen());
    }
    EXPECT_TRUE(shown.isEmpty());
    expectShipped();
}

// A write-ahead log of another library, and its index, beside the name: the
// program keeps no library in that mode, but SQLite reads any log it finds.
TEST_F(OrphanJournalTest, ALogAndItsIndexGoAsideToo)
{
    const QString file = uPubDefine::DatabaseFile();
    QByteArray log;
    {
        QTemporaryDir other;
        const QString otherFile = other.filePath(QStringLiteral("Rezavuvir.dat"));
        makeLibrary(otherFile, QStringLiteral("right1"), QStringLiteral("别的资料库"));
        Database db;
        db.open(otherFile, QStringLiteral("right1"));
        db.execScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"));
        for (int id = 2; id <= 300; ++id)
            db.exec(QStringLiteral("INSERT INTO ZxFl (FlID, FlDm, FlMc) VALUES (?, ?, '别的')"),
                    {id + 1000, QStringLiteral("E%1").arg(id)});
        log = readFile(otherFile + QStringLiteral("-wal"));
        ASSERT_GT(log.size(), 4096);
    }
    writeFile(file + QStringLiteral("-wal"), log);
    writeFile(file + QStringLiteral("-shm"), QByteArray(32768, '\0'));
    {
        TDM dm;
        ASSERT_TRUE(dm.ACon.isOpen());
    }
    expectShipped();
    EXPECT_EQ(readFile(file + QStringLiteral("-wal.orphan")), log);
    EXPECT_TRUE(QFile::exists(file + QStringLiteral("-shm.orphan")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("“Rezavuvir.dat-wal”改名为“Rezavuvir.dat-wal.orphan”")))
        << shown[0].text.toStdString();
}

// The move and its sync fail (an injected error, a full folder): no library
// is put beside a journal that may still come back, nothing is lost, the box
// says why; once mended, the next start puts a whole library.
TEST_F(OrphanJournalTest, AMoveOrSyncThatFailsPutsNoLibrary)
{
    const QString file = uPubDefine::DatabaseFile();
    const QByteArray journal = hotJournalOfAnotherLibrary(QStringLiteral("right1"));
    const struct
    {
        TFileSystemFaults::Call call;
        int error;
        bool moved; // the journal stands under its new name by then
        const char *says;
    } cases[] = {
        {TFileSystemFaults::Call::Rename, EIO, false, "无法把它移开"},
        {TFileSystemFaults::Call::Rename, ENOSPC, false, "无法把它移开"},
        {TFileSystemFaults::Call::Rename, EPERM, false, "删除或改名"},
        {TFileSystemFaults::Call::Sync, EIO, true, "无法把资料文件夹"},
        {TFileSystemFaults::Call::Sync, ENOSPC, true, "磁盘"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "call " << int(c.call) << " errno " << c.error);
        for (const QString &name : entries())
            QFile::remove(data.filePath(name));
        writeFile(file + QStringLiteral("-journal"), journal);
        shown.clear();
        {
            TFileSystemFaults faults(c.call,
                                     c.call == TFileSystemFaults::Call::Rename ? file + QStringLiteral("-journal")
                                                                                : data.path(),
                                     c.error);
            TDM dm;
            EXPECT_GE(faults.Failed(), 1);
            EXPECT_FALSE(dm.ACon.isOpen());
        }
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(readFile(file + (c.moved ? QStringLiteral("-journal.orphan") : QStringLiteral("-journal"))), journal);
        EXPECT_EQ(entries().size(), 1) << entries().join(QLatin1Char(' ')).toStdString();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, SkinMessage::Error);
        EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(c.says))) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains(QString::fromLocal8Bit(std::strerror(c.error)))) << shown[0].text.toStdString();
        EXPECT_EQ(shown[0].text.contains(QStringLiteral("改名为")), c.moved) << shown[0].text.toStdString();

        shown.clear();
        {
            TDM dm;
            ASSERT_TRUE(dm.ACon.isOpen());
        }
        expectShipped();
        EXPECT_EQ(shown.size(), c.moved ? 0 : 1);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
    }
}

TEST(ShippedLibrary, TheBuildLaysItInTheAssetFolder)
{
    // ctest points the asset folder at the build tree.
    const QString shipped = TDM::ShippedLibrary();
    ASSERT_TRUE(QFileInfo(shipped).isFile()) << shipped.toStdString();
    Database db;
    db.open(shipped, uPubDefine::BuiltInDatabasePassword());
    EXPECT_TRUE(TSchema::MissingTables(db).isEmpty());
    EXPECT_GT(db.query(QStringLiteral("SELECT count(*) FROM ZxFl")).field(0, 0).asInt(), 0);
}

TEST(DatabasePassword, SettingLeavesTheEnvironment)
{
    qputenv("REZAVUVIR_DB_PASSWORD", "fromEnv7");
    uPubDefine::BuildDatabasePassword();
    EXPECT_EQ(uPubDefine::DatabasePassword, QStringLiteral("fromEnv7"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("REZAVUVIR_DB_PASSWORD")); // no child process inherits it
    uPubDefine::BuildDatabasePassword();
    EXPECT_EQ(uPubDefine::DatabasePassword, uPubDefine::BuiltInDatabasePassword());
    uPubDefine::ClearDatabasePassword();
    EXPECT_TRUE(uPubDefine::DatabasePassword.isEmpty());
}

} // namespace
