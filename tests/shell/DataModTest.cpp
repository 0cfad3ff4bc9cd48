#include "DataMod.h"
#include "DbError.h"
#include "Schema.h"
#include "uPubDefine.h"
#include "common/DiskFaults.h"
#include "common/SmallDisk.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    for (const TDiskFaults::Plan &plan : plans) {
        SCOPED_TRACE(testing::Message() << "file " << int(plan.file) << " kind " << int(plan.kind) << " nth "
                                        << plan.nth << (plan.persists ? " on" : ""));
        if (plan.file == File::Database && plan.kind != Kind::SyncFails && libraryWrites == 0)
            continue; // the change does not grow the library
        QFile::remove(file);
        shown.clear();
        faults.Arm(plan);
        {
            TDM dm;
            if (dm.ACon.isOpen()) {
                EXPECT_TRUE(shown.isEmpty());
            } else {
                // Nothing of the copy stays, and the box says why.
                EXPECT_EQ(leftovers(), QStringList());
                ASSERT_EQ(shown.size(), 1);
                EXPECT_TRUE(shown[0].text.contains(native(file))) << shown[0].text.toStdString();
                EXPECT_FALSE(shown[0].text.contains(QStringLiteral("mine5x")));
            }
        }
        faults.Clear();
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

// The same on a real small disk (a tmpfs only root may mount): room for the
// copy, none for the journal of its password change.
TEST_F(FirstCopyTest, ADiskWithRoomForTheCopyOnlySaysItIsFull)
{
    const qint64 size = QFileInfo(TDM::ShippedLibrary()).size();
    TSmallDisk disk(data.path(), size + size / 2);
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs may be mounted here";
    for (int start = 1; start <= 2; ++start) {
        shown.clear();
        TDM dm;
        EXPECT_FALSE(dm.ACon.isOpen());
        ASSERT_EQ(shown.size(), 1);
        const QString text = shown[0].text;
        EXPECT_TRUE(text.contains(DbError::FromStatement(DbError::kFull, {}, uPubDefine::DatabaseFile()).message()))
            << text.toStdString();
        EXPECT_EQ(leftovers(), QStringList());
    }
    // Room made, the next start puts the library.
    ASSERT_TRUE(disk.Resize(size * 3));
    shown.clear();
    {
        TDM dm;
        ASSERT_TRUE(dm.ACon.isOpen());
    }
    EXPECT_TRUE(shown.isEmpty());
    expectLibrary();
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
