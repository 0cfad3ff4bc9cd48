/*
 * Turns an outside budget file into a clean copy by running a separate reader process, and throws
 * TBudgetFileError on any failure. The constructor makes the owned temporary folder and picks the
 * reader (test override, the one beside the executable, or the build's). It passes the reader
 * positional arguments, including the per-table limits from ReaderLimits. runToEnd waits while
 * events run, and a timeout, failed start, crash or nonzero exit each become a refusal.
 */
#include "CleanBudgetFile.h"
#include "BudgetFileFormat.h"
#include "BudgetFileReader.h"
#include "UserPictures.h"
#include "RzProgramDirs.h"
#include "Schema.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Process-wide settings that every later construction reads. An empty override means the default
// reader.
QString readerOverride;
int timeoutMs = 60000;

const char *const kReaderName = "rezavuvir-ydkreader";

[[noreturn]] void refuse(const QString &why)
{
    throw TBudgetFileError(why);
}

// Runs the reader to its end or the time limit; true when it ended. The
// thread's events are handled meanwhile, user input excepted.
bool runToEnd(QProcess &reader, const QString &program, const QStringList &arguments)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a failed start ends the wait here, since a failed start emits no finished, while a
    // crash or kill still emits finished.
    QObject::connect(&reader, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    limit.start(timeoutMs);
    reader.start(program, arguments);
    // When start fails at once the reader is already NotRunning, so the loop is skipped and true
    // returns. The caller then detects the failure through error().
    if (reader.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reader.state() == QProcess::NotRunning)
        return true;
    // The reader is killed and waited for without limit, so no running child outlives the
    // QProcess.
    reader.kill();
    reader.waitForFinished(-1);
    return false;
}

// Whether this program runs from the folder the build put it in (a test, a
// tool, a benchmark), not from an installed copy: a copy installed under a
// prefix inside the build tree is an installed one too.
bool runFromBuildTree()
{
    const QString program = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    if (program.isEmpty())
        return false;
    for (const char *dir : kRzProgramDirs)
        if (QFileInfo(QString::fromUtf8(dir)).canonicalFilePath() == program)
            return true;
    return false;
}

} // namespace

QString TCleanBudgetFile::ReaderProgram()
{
    if (!readerOverride.isEmpty())
        return readerOverride;
    QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kReaderName);
    // An installed program never runs a reader it was not installed with.
    if (QFileInfo(beside).isExecutable() || !runFromBuildTree())
        return beside;
    return QStringLiteral(RZ_YDK_READER_BUILT);
}

void TCleanBudgetFile::SetReaderProgram(const QString &path)
{
    readerOverride = path;
}

int TCleanBudgetFile::TimeoutMs()
{
    return timeoutMs;
}

void TCleanBudgetFile::SetTimeoutMs(int ms)
{
    timeoutMs = ms;
}

QString TCleanBudgetFile::ReaderLimits()
{
    QStringList lines;
    for (const TExchangeTable &t : TBudgetFileFormat::Tables()) {
        qint64 rowBytes = 0;
        bool pictures = false;
        for (const TExchangeColumn &c : t.Columns)
            if (c.Kind == TExchangeKind::Text)
                rowBytes += 4 * qint64(c.Width);
            else if (c.Kind == TExchangeKind::Blob)
                pictures = true;
            else
                rowBytes += 8;
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(QLatin1String(t.Name))
                     .arg(t.MaxRows)
                     .arg(rowBytes)
                     .arg(pictures ? TBudgetFileFormat::kMaxPictureTotal : 0);
    }
    return lines.join(QLatin1Char('\n'));
}

TCleanBudgetFile::TCleanBudgetFile(const QString &fileName) : m_dir(QStringLiteral("rezavuvir-ydk-"))
{
    if (!m_dir.isValid())
        refuse(QStringLiteral("无法建立临时文件夹：%1").arg(m_dir.errorString()));
    m_fileName = m_dir.filePath(QStringLiteral("clean.ydk"));
    const QString program = ReaderProgram();
    if (!QFileInfo(program).isExecutable())
        refuse(QStringLiteral("找不到读取预算文件的程序 %1").arg(program));
    QProcess reader;
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardOutputFile(QProcess::nullDevice());
    // getpid() is evaluated here, before the fork. The child compares it with its parent after
    // prctl, because a parent that died before prctl would never send the signal.
    reader.setChildProcessModifier([parent = getpid()] {
        // The reader goes with the program, however the program ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
    });
    // Positional arguments: source path, clean file, per-value byte cap (a picture's maximum plus
    // 1024), table limits, schema script.
    if (!runToEnd(reader, program,
                  {QFileInfo(fileName).absoluteFilePath(), m_fileName, QString::number(TUserPictures::kMaxBytes + 1024),
                   ReaderLimits(), TSchema::ExchangeTablesScript()}))
        refuse(QStringLiteral("读取文件超时"));
    if (reader.error() == QProcess::FailedToStart)
        refuse(QStringLiteral("无法启动读取预算文件的程序：%1").arg(reader.errorString()));
    if (reader.exitStatus() != QProcess::NormalExit)
        refuse(QStringLiteral("读取文件时读取程序异常结束"));
    if (reader.exitCode() != 0) {
        // At most 1000 bytes of stderr become the message; with none, the exit code is shown
        // instead.
        const QString why = QString::fromUtf8(reader.readAllStandardError().left(1000)).trimmed();
        refuse(why.isEmpty() ? QStringLiteral("读取程序拒绝了文件（%1）").arg(reader.exitCode()) : why);
    }
}
