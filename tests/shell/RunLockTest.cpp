// One running copy per data folder: the second start is refused with a word
// in Chinese, a lock held for long still holds, and a read-only folder does not
// stop the program. (The lock a killed program leaves behind: StartUpTest.)
#include "RunLock.h"
#include "SkinMessage.h"
#include "common/NoPermissionOverride.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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
