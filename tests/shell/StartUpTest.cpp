// The program itself, started on a fresh data folder under a password setting:
// the copy of the shipped library takes that password, the running program's
// environment no longer shows it, its lock refuses a second copy, and once it
// is killed the lock it leaves behind does not stop the next start; nor does a
// lock file that no running copy holds, whatever it holds.
#include "Database.h"
#include "DbError.h"
#include "LeftoverLock.h"
#include "RunLock.h"
#include "uPubDefine.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(StartUp, FirstStartUnderAPasswordSettingThenACrash)
{
    QTemporaryDir data;
    const QString password = QStringLiteral("Start-up-71x");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("REZAVUVIR_DATA_DIR"), data.path());
    env.insert(QStringLiteral("REZAVUVIR_DB_PASSWORD"), password);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(RZ_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());

    const QString library = data.filePath(QStringLiteral("Rezavuvir.dat"));
    const QString lock = TRunLock::FileName(data.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(library) && QFile::exists(lock); }, 60000));
    EXPECT_EQ(program.state(), QProcess::Running);

    EXPECT_NO_THROW(Database().open(library, password));
    EXPECT_THROW(Database().open(library, uPubDefine::BuiltInDatabasePassword()), DbError);

    QFile environ(QStringLiteral("/proc/%1/environ").arg(program.processId()));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    const QByteArray bytes = environ.readAll();
    EXPECT_TRUE(bytes.contains("REZAVUVIR_DATA_DIR=")); // the file is read
    EXPECT_FALSE(bytes.contains(password.toUtf8()));

    EXPECT_FALSE(TRunLock(data.path()).TryLock()); // a second copy is refused

    program.kill();
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_TRUE(QFile::exists(lock)); // a crashed run leaves its lock
    EXPECT_TRUE(TRunLock(data.path()).TryLock());
}

// What a copy killed between making its lock file and writing into it leaves
// (an empty file), one that names a process that is gone, one that cannot be
// read: each start runs, holds the file and refuses a second copy.
TEST(StartUp, ALockFileThatNoCopyHoldsNeverStopsAStart)
{
    QTemporaryDir data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("REZAVUVIR_DATA_DIR"), data.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString lock = TRunLock::FileName(data.path());
    const struct
    {
        const char *name;
        QByteArray content;
        QFile::Permissions permissions;
    } leftovers[] = {
        {"empty", QByteArray(), QFile::ReadOwner | QFile::WriteOwner},
        {"a process that is gone", "999999999\n", QFile::ReadOwner | QFile::WriteOwner},
        {"unreadable", "garbage", {}},
    };
    for (const auto &left : leftovers) {
        SCOPED_TRACE(left.name);
        writeLeftoverLock(lock, left.content, left.permissions);

        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(RZ_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted());
        // Taken over: the program writes its id once it holds the file.
        const QByteArray id = QByteArray::number(program.processId()) + '\n';
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QFile held(lock);
                return held.open(QIODevice::ReadOnly) && held.readAll() == id;
            },
            60000));
        EXPECT_EQ(program.state(), QProcess::Running);
        EXPECT_FALSE(TRunLock(data.path()).TryLock()); // a second copy is refused
        program.kill();
        ASSERT_TRUE(program.waitForFinished());
    }
}

} // namespace
