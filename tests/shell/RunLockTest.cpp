// One running copy per data folder: the second start is refused with a word
// in Chinese, a lock held for long still holds, a lock file that no running
// copy holds never stops a start, and a read-only folder does not stop the
// program. (The lock a killed program leaves behind: StartUpTest.)
#include "LeftoverLock.h"
#include "RunLock.h"
#include "SkinMessage.h"
#include "common/NoPermissionOverride.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/file.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

TEST(RunLock, SecondStartIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir data;
    QStringList said;
    SkinMessage::setInterceptor([&said](const SkinMessage::Request &r) {
        said << r.text;
        return SkinMessage::mrOk;
    });
    {
        TRunLock first(data.path());
        ASSERT_TRUE(first.Acquire());
        // Running for an hour: the lock is no less held.
        QFile lock(TRunLock::FileName(data.path()));
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        lock.close();
        const QStringList before = QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        TRunLock second(data.path());
        EXPECT_FALSE(second.Acquire());
        ASSERT_EQ(said.size(), 1);
        EXPECT_EQ(said[0], TRunLock::AlreadyRunningText(data.path()));
        EXPECT_TRUE(said[0].contains(QStringLiteral("已经在运行")));
        EXPECT_TRUE(said[0].contains(QDir::toNativeSeparators(data.path())));
        EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }
    TRunLock again(data.path());
    EXPECT_TRUE(again.Acquire());
    EXPECT_EQ(said.size(), 1);
    SkinMessage::setInterceptor(nullptr);
}

// What a copy killed at any point leaves, or what no copy of ours wrote: the
// start takes the file over (and holds it against the next), saying nothing.
TEST(RunLock, AFileThatNoRunningCopyHoldsIsTakenOver)
{
    QStringList said;
    SkinMessage::setInterceptor([&said](const SkinMessage::Request &r) {
        said << r.text;
        return SkinMessage::mrOk;
    });
    const struct
    {
        const char *name;
        QByteArray content;
        QFile::Permissions permissions;
        bool link;
    } cases[] = {
        {"empty (killed before writing)", QByteArray(), QFile::ReadOwner | QFile::WriteOwner, false},
        {"a process that is gone", "999999999\nrezavuvir\nhost\n", QFile::ReadOwner | QFile::WriteOwner, false},
        {"not a number", "\xff\xfe garbage", QFile::ReadOwner | QFile::WriteOwner, false},
        {"the running test's own id", QByteArray::number(qint64(getpid())), QFile::ReadOwner | QFile::WriteOwner, false},
        {"read-only", "1\n", QFile::ReadOwner, false},
        {"unreadable", "1\n", {}, false},
        {"a link to nowhere", QByteArray(), {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        const QString file = TRunLock::FileName(data.path());
        if (c.link) {
            ASSERT_TRUE(QFile::link(data.filePath(QStringLiteral("gone")), file));
        } else {
            writeLeftoverLock(file, c.content, c.permissions);
        }
        NoPermissionOverride asAUser;
        {
            TRunLock first(data.path());
            EXPECT_TRUE(first.Acquire());
            EXPECT_TRUE(said.isEmpty());
            EXPECT_FALSE(TRunLock(data.path()).TryLock()); // a second copy is still refused
        }
        EXPECT_TRUE(TRunLock(data.path()).TryLock());
        said.clear();
    }
    SkinMessage::setInterceptor(nullptr);
}

// A file this program cannot open, held by a copy that another user runs on
// the folder: the system's list of locks tells, and the start is refused.
TEST(RunLock, AFileHeldButUnreadableStillRefuses)
{
    QTemporaryDir data;
    const QString file = TRunLock::FileName(data.path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(flock(f.handle(), LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(f.setPermissions({}));
    {
        NoPermissionOverride asAUser;
        EXPECT_FALSE(TRunLock(data.path()).TryLock());
    }
    EXPECT_TRUE(QFile::exists(file));
    f.close();
    NoPermissionOverride asAUser;
    EXPECT_TRUE(TRunLock(data.path()).TryLock());
}

TEST(RunLock, ReadOnlyFolderDoesNotStopTheProgram)
{
    QTemporaryDir data;
    QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::ExeOwner);
    {
        NoPermissionOverride asAUser;
        TRunLock lock(data.path());
        EXPECT_TRUE(lock.TryLock());
        EXPECT_FALSE(QFile::exists(TRunLock::FileName(data.path())));
    }
    QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
