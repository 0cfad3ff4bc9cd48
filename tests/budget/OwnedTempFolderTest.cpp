// Folders of one prefix made, used and dropped at once by several processes,
// each sweeping what was left as it makes one: none loses its folder to
// another's sweep, and what a killed process left still goes.
#include "OwnedTempFolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr const char *kWorkerRounds = "RZ_TEMP_FOLDER_WORKER_ROUNDS";
const QString kPrefix = QStringLiteral("rz-folder-race-");

// One of the processes, started by the test below: makes a folder, writes
// into it, reads it back and drops it, round after round.
TEST(OwnedTempFolderWorker, MakesUsesAndDropsFolders)
{
    if (!qEnvironmentVariableIsSet(kWorkerRounds))
        GTEST_SKIP() << "started by OwnedTempFolder.ProcessesAtOnceKeepTheirFolders";
    const int rounds = qEnvironmentVariableIntValue(kWorkerRounds);
    for (int round = 0; round < rounds; ++round) {
        TOwnedTempFolder folder(kPrefix);
        ASSERT_TRUE(folder.isValid()) << "round " << round << ": " << folder.errorString().toStdString();
        QFile file(folder.filePath(QStringLiteral("content")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << "round " << round;
        file.write("kept");
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "round " << round;
        ASSERT_EQ(file.readAll(), "kept") << "round " << round;
    }
}

TEST(OwnedTempFolder, ProcessesAtOnceKeepTheirFolders)
{
    QTemporaryDir temp;
    // Left by killed processes (one named by an earlier build): every sweep meets them.
    QDir(temp.path()).mkpath(kPrefix + QStringLiteral("999999999-gone00/part"));
    QDir(temp.path()).mkpath(kPrefix + QStringLiteral("old/part"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    env.insert(QString::fromLatin1(kWorkerRounds), QStringLiteral("300"));
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int n = 0; n < 6; ++n) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessEnvironment(env);
        worker->setProcessChannelMode(QProcess::MergedChannels);
        worker->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=OwnedTempFolderWorker.*")});
        workers.push_back(std::move(worker));
    }
    for (auto &worker : workers) {
        ASSERT_TRUE(worker->waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(worker->readAll());
        EXPECT_EQ(worker->exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    }
    EXPECT_EQ(QDir(temp.path()).entryList({kPrefix + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden), QStringList());
}

} // namespace
