#include "TransferSupport.h"
#include "BoxTransferReporter.h"
#include "BudgetFileReader.h"
#include "BudgetTransfer.h"
#include "CleanBudgetFile.h"
#include "FormTransferProgress.h"
#include "Schema.h"
#include "YsDataExportProgressForm.h"
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using namespace transfer_test;

namespace {

// The file's bytes; none when it is missing.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString shellWord(QString s)
{
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

void writeScript(const QString &path, const QString &body)
{
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(("#!/bin/sh\n" + body).toUtf8());
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

unsigned mode(const QString &path)
{
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Why the reading refuses the file; empty when it reads.
QString refusal(const QString &path)
{
    try {
        TBudgetFileReader::Read(path);
        return {};
    } catch (const TBudgetFileError &e) {
        return e.message();
    }
}

void onFile(const QString &path, const QString &sql, const QVariantList &params = {})
{
    Database file;
    file.open(path, QString());
    file.execScript(QStringLiteral("PRAGMA ignore_check_constraints = ON;"));
    file.exec(sql, params);
}

// This process's temporary folder for the scope, so that a test of left-over
// copies sees only its own.
class PrivateTemp
{
public:
    PrivateTemp() : m_before(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(m_dir.path())); }
    ~PrivateTemp()
    {
        if (m_before.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_before);
    }
    QString path() const { return m_dir.path(); }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

private:
    QTemporaryDir m_dir;
    QByteArray m_before;
};

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        count += e->type() == QEvent::Paint;
        return false;
    }
};

// The reader program as a program of its own: how it reads, what it leaves,
// how the program waits for it.
class CleanBudgetFile : public BudgetFileFixture
{
protected:
    void SetUp() override
    {
        BudgetFileFixture::SetUp();
        m_reader = TCleanBudgetFile::ReaderProgram();
    }
    void TearDown() override { TCleanBudgetFile::SetReaderProgram(QString()); }

    bool import(const QString &path)
    {
        return TBudgetTransfer(f.db(), nullptr, TBoxTransferReporter::Instance()).ImportKh(30, path);
    }
    // The reader run by a script that does `before` first.
    QString wrappedReader(const QString &name, const QString &before) const
    {
        const QString path = dir.filePath(name);
        writeScript(path, before + QStringLiteral("\nexec %1 \"$@\"\n").arg(shellWord(m_reader)));
        return path;
    }
    // The budget-file tool as the user has it, copied with a reader beside it
    // that counts its runs ("readings", one process id a line), writes where
    // its clean copy is ("target") and then waits while the file HOLD_UNTIL
    // names is missing.
    QString toolCopy() const
    {
        const QString folder = dir.filePath(QStringLiteral("tool"));
        QDir().mkpath(folder);
        const QString tool = folder + QStringLiteral("/budgetfile");
        QFile::copy(QStringLiteral(RZ_BUDGETFILE_TOOL), tool);
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeScript(folder + QStringLiteral("/rezavuvir-ydkreader"),
                    QStringLiteral("echo $$ >> %1\n%2 \"$@\" || exit $?\necho \"$2\" > %3\n"
                                   "while [ -n \"$HOLD_UNTIL\" ] && [ ! -e \"$HOLD_UNTIL\" ]; do sleep 0.02; done\n")
                        .arg(shellWord(folder + QStringLiteral("/readings")), shellWord(m_reader),
                             shellWord(folder + QStringLiteral("/target"))));
        return tool;
    }

    // A library with customer 30 in a data folder of its own, and the
    // environment that runs the budget-file tool on it.
    QProcessEnvironment toolLibrary(const PrivateTemp &temp) const
    {
        const QString data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        const QString library = data + QStringLiteral("/Rezavuvir.dat");
        Database::createFile(library, QStringLiteral("tool-key"));
        Database db;
        db.open(library, QStringLiteral("tool-key"));
        TSchema::Create(db);
        db.exec(QStringLiteral("INSERT INTO KhZl (KhID, KhXm) VALUES (30, '客户')"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("REZAVUVIR_DATA_DIR"), data);
        env.insert(QStringLiteral("REZAVUVIR_DB_PASSWORD"), QStringLiteral("tool-key"));
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        return env;
    }

    QString m_reader;
    TMessageLog log; // refusals' boxes, answered
};

// A file in WAL mode, and files on media that cannot be written: each is read
// and imported, and nothing is created beside it.
TEST_F(CleanBudgetFile, OutsideFilesAreReadWithoutWritingBesideThem)
{
    const QString wal = copy(QStringLiteral("wal.ydk"));
    {
        Database file;
        file.open(wal, QString());
        file.execScript(QStringLiteral("PRAGMA journal_mode = WAL;"));
    }
    ASSERT_EQ(readAll(wal).at(18), 2); // the header asks for WAL
    const QString readOnly = dir.filePath(QStringLiteral("readonly"));
    QDir().mkdir(readOnly);
    QFile::copy(good(), readOnly + QStringLiteral("/plain.ydk"));
    QFile::copy(wal, readOnly + QStringLiteral("/wal.ydk"));
    for (const QString &name : {QStringLiteral("/plain.ydk"), QStringLiteral("/wal.ydk")})
        ASSERT_EQ(chmod(QFile::encodeName(readOnly + name).constData(), 0444), 0);
    ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
    // Root writes in such a folder all the same: its reader goes without that power.
    TCleanBudgetFile::SetReaderProgram(wrappedReader(
        QStringLiteral("nowrite.sh"),
        QStringLiteral("[ \"$(id -u)\" = 0 ] && exec setpriv --bounding-set=-dac_override,-dac_read_search -- %1 \"$@\"")
            .arg(shellWord(m_reader))));
    for (const QString &path : {wal, readOnly + QStringLiteral("/plain.ydk"), readOnly + QStringLiteral("/wal.ydk")}) {
        const QDir folder = QFileInfo(path).dir();
        const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(refusal(path), QString()) << path.toStdString();
        EXPECT_TRUE(import(path)) << path.toStdString();
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), before) << path.toStdString();
    }
    EXPECT_EQ(f.db().query(QStringLiteral("SELECT count(*) FROM KhYsXmCl WHERE KhID = 30")).field(0, 0).asInt(), 3);
    chmod(QFile::encodeName(readOnly).constData(), 0755);
}

// Rows beyond a table's limit, or more bytes than rows of the table can hold,
// are refused before anything is copied: a reader that may write no more than
// a block still says why, while a good file is stopped in its copy.
TEST_F(CleanBudgetFile, LimitsAreHeldBeforeAnythingIsCopied)
{
    TCleanBudgetFile::SetReaderProgram(wrappedReader(QStringLiteral("nocopy.sh"), QStringLiteral("ulimit -f 1")));
    EXPECT_EQ(refusal(good()), QStringLiteral("读取文件时读取程序异常结束"));
    const struct
    {
        const char *name, *script, *why;
    } cases[] = {
        {"favourites over the limit",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10001)"
         " INSERT INTO KhTp SELECT 12, 1000 + i, 'x', i FROM n;",
         "表 KhTp 超过 10000 行"},
        // Two sections of 8 + 8 + 4 x 40 + 8 bytes each at most.
        {"a section name of a million characters", "UPDATE KhYsFxGc SET FxMc = printf('%.1000000c', 'x') WHERE FxID = 4;",
         "表 KhYsFxGc 的数据超过 368 字节"},
    };
    const QStringList before = state();
    int n = 0;
    for (const auto &c : cases) {
        const QString path = copy(QStringLiteral("limit%1.ydk").arg(++n));
        onFile(path, QString::fromUtf8(c.script));
        EXPECT_EQ(refusal(path), QString::fromUtf8(c.why)) << c.name;
        EXPECT_FALSE(import(path)) << c.name;
        EXPECT_EQ(state(), before) << c.name;
    }
}

// Text that is not UTF-8, or holds a NUL character, in any text column, is
// refused; the same column with proper text comes in.
TEST_F(CleanBudgetFile, TextThatIsNotUtf8IsRefused)
{
    const QString notUtf8 = QStringLiteral("有不是 UTF-8 的文字"), nul = QStringLiteral("有空字符（NUL）");
    const struct
    {
        const char *name, *table, *column, *row;
        QByteArray bytes;
        const QString &why;
    } cases[] = {
        {"stray bytes", "KhYsXmCl", "ClMc", "ClID = 102", QByteArray("\xff\x80\xc0"), notUtf8},
        {"an overlong slash", "KhYsXmCl", "ClMc", "ClID = 102", QByteArray("\xc0\xaf"), notUtf8},
        {"a surrogate", "KhYsXmCl", "ClBz", "ClID = 102", QByteArray("ok\xed\xa0\x80"), notUtf8},
        {"a character cut short", "KhYsXm", "XmMc", "FxID = 4", QByteArray("\xe4\xb8"), notUtf8},
        {"past U+10FFFF", "KhTp", "TpMc", "KhTp = 5", QByteArray("\xf4\x90\x80\x80"), notUtf8},
        {"a picture's name", "TpZl", "TpMc", "TpID = -2", QByteArray("\xff"), notUtf8},
        {"a NUL inside", "KhYsXmCl", "ClMc", "ClID = 102", QByteArray("瓷\0砖", 7), nul},
        {"a NUL at the end", "KhYsFxGc", "FxMc", "FxID = 4", QByteArray("厨房\0", 7), nul},
        {"a NUL alone", "KhLdTp", "TpMc", "LdTp = 5", QByteArray(1, '\0'), nul},
        {"a NUL after bad bytes", "KhYsXm", "XmBz", "FxID = 4", QByteArray("\xff\0", 2), nul},
    };
    const QStringList before = state();
    int n = 0;
    for (const auto &c : cases) {
        const QString path = copy(QStringLiteral("text%1.ydk").arg(++n));
        onFile(path, QStringLiteral("UPDATE %1 SET %2 = CAST(? AS TEXT) WHERE %3").arg(c.table, c.column, c.row), {c.bytes});
        EXPECT_EQ(refusal(path), QStringLiteral("表 %1 的 %2 ").arg(c.table, c.column) + c.why) << c.name;
        EXPECT_FALSE(import(path)) << c.name;
        EXPECT_EQ(state(), before) << c.name;
    }
    const QString proper = copy(QStringLiteral("proper.ydk"));
    onFile(proper, QStringLiteral("UPDATE KhYsXmCl SET ClMc = CAST(? AS TEXT) WHERE ClID = 102"),
           {QStringLiteral("瓷砖𠀀").toUtf8()});
    ASSERT_TRUE(import(proper));
    EXPECT_EQ(f.db().query(QStringLiteral("SELECT ClMc FROM KhYsXmCl WHERE KhID = 30 AND ClID = 102")).field(0, 0).asText(),
              QStringLiteral("瓷砖𠀀"));
}

// The clean copy is the owner's alone. A process killed while it holds one
// takes its reader along and leaves the copy, which a reading of another
// process leaves alone while the owner runs and the next import removes, as
// it removes a folder that no process has held since a power cut.
TEST_F(CleanBudgetFile, CopiesAreTheOwnersAndOutliveNoProcess)
{
    const PrivateTemp temp;
    const QString tool = toolCopy();
    const QString folder = QFileInfo(tool).path();
    QProcess check;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    env.insert(QStringLiteral("HOLD_UNTIL"), dir.filePath(QStringLiteral("never")));
    check.setProcessEnvironment(env);
    check.start(tool, {QStringLiteral("check"), good()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !readAll(folder + QStringLiteral("/target")).isEmpty(); }, 30000));
    const QString held = QString::fromLocal8Bit(readAll(folder + QStringLiteral("/target")).trimmed());
    EXPECT_EQ(mode(held), 0600u);
    EXPECT_EQ(mode(QFileInfo(held).path()), 0700u);

    EXPECT_EQ(refusal(good()), QString());
    EXPECT_TRUE(QFile::exists(held));

    const pid_t reader = readAll(folder + QStringLiteral("/readings")).trimmed().toInt();
    ASSERT_GT(reader, 0);
    check.kill();
    check.waitForFinished();
    // Gone, or a zombie nobody reaps: no longer running either way.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(reader));
            return stat.isEmpty() || stat.contains(") Z ");
        },
        10000));
    EXPECT_TRUE(QFile::exists(held));

    QDir(temp.path()).mkpath(QStringLiteral("rezavuvir-ydk-cut/part"));
    EXPECT_TRUE(import(good()));
    EXPECT_EQ(temp.entries(), QStringList());
}

// Checks of one good file run at once in several processes, each sweeping
// what others left as it starts: none takes another's folder away, however
// their making and sweeping interleave, and every check passes.
TEST_F(CleanBudgetFile, ChecksAtOnceInSeveralProcessesAllPass)
{
    const PrivateTemp temp;
    constexpr int kProcesses = 6, kRounds = 10;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    // A folder a killed check left, which every sweep meets.
    QDir(temp.path()).mkpath(QStringLiteral("rezavuvir-ydk-left"));
    std::vector<std::unique_ptr<QProcess>> loops;
    for (int p = 0; p < kProcesses; ++p) {
        auto loop = std::make_unique<QProcess>();
        loop->setProcessEnvironment(env);
        loop->setProcessChannelMode(QProcess::MergedChannels);
        loop->start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("i=0; while [ $i -lt %1 ]; do %2 check %3; i=$((i+1)); done")
                         .arg(kRounds)
                         .arg(shellWord(QStringLiteral(RZ_BUDGETFILE_TOOL)), shellWord(good()))});
        loops.push_back(std::move(loop));
    }
    int passed = 0;
    for (auto &loop : loops) {
        ASSERT_TRUE(loop->waitForFinished(300000));
        const QString out = QString::fromUtf8(loop->readAll());
        passed += int(out.count(QStringLiteral("OK\n")));
        EXPECT_EQ(out, QStringLiteral("OK\n").repeated(kRounds)) << out.toStdString();
    }
    EXPECT_EQ(passed, kProcesses * kRounds);
    EXPECT_EQ(temp.entries(), QStringList());
}

// `budgetfile import` reads and checks the file once, and a refused file's
// reason is printed before the program's sentence.
TEST_F(CleanBudgetFile, TheToolImportsWithOneReading)
{
    const PrivateTemp temp;
    const QString tool = toolCopy();
    const QString readings = QFileInfo(tool).path() + QStringLiteral("/readings");
    const QString bad = copy(QStringLiteral("bad.ydk"));
    onFile(bad, QStringLiteral("UPDATE KhYsXmCl SET ClMc = CAST(? AS TEXT) WHERE ClID = 102"), {QByteArray("\xff")});
    const QProcessEnvironment env = toolLibrary(temp);
    const struct
    {
        QString file;
        int exitCode;
        QStringList said;
    } runs[] = {
        {good(), 0, {QStringLiteral("customer 30 after:  TpZl 2, KhTp 3")}},
        {bad, 1, {QStringLiteral("表 KhYsXmCl 的 ClMc 有不是 UTF-8 的文字\n选择的导入文件已损坏！")}},
    };
    int n = 0;
    for (const auto &run : runs) {
        QProcess import;
        import.setProcessEnvironment(env);
        import.start(tool, {QStringLiteral("import"), QStringLiteral("30"), run.file});
        ASSERT_TRUE(import.waitForFinished(60000));
        const QString out = QString::fromUtf8(import.readAllStandardOutput());
        EXPECT_EQ(import.exitCode(), run.exitCode) << out.toStdString();
        for (const QString &s : run.said)
            EXPECT_TRUE(out.contains(s)) << out.toStdString();
        EXPECT_EQ(readAll(readings).count('\n'), ++n) << out.toStdString();
    }
}

// A tree installed out of this build runs only the reader installed with it,
// wherever it lies (in a folder of its own, or under a prefix inside the build
// tree): with that one removed, an import by a program of the installed tree
// is refused with a clear message, although the build tree's reader (which
// would read this good file) is still where the build put it.
TEST_F(CleanBudgetFile, AnInstalledProgramRunsOnlyTheReaderInstalledWithIt)
{
    const QTemporaryDir outside;
    const QTemporaryDir inside(QStringLiteral(RZ_BUILD_TREE "/stage-XXXXXX"));
    const PrivateTemp temp;
    const QProcessEnvironment env = toolLibrary(temp);
    for (const QTemporaryDir *prefix : {&outside, &inside}) {
        SCOPED_TRACE(prefix->path().toStdString());
        ASSERT_TRUE(prefix->isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(RZ_CMAKE), {QStringLiteral("--install"), QStringLiteral(RZ_BUILD_TREE),
                                                 QStringLiteral("--prefix"), prefix->path()});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
        const QString bin = prefix->filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QFileInfo(bin + QStringLiteral("/rezavuvir")).isExecutable());
        ASSERT_TRUE(QFile::remove(bin + QStringLiteral("/rezavuvir-ydkreader")));
        ASSERT_TRUE(QFileInfo(TCleanBudgetFile::ReaderProgram()).isExecutable());
        // The budget-file tool, put into the installed tree, imports as the
        // installed program does.
        const QString tool = bin + QStringLiteral("/budgetfile");
        ASSERT_TRUE(QFile::copy(QStringLiteral(RZ_BUDGETFILE_TOOL), tool));
        QProcess import;
        import.setProcessEnvironment(env);
        import.start(tool, {QStringLiteral("import"), QStringLiteral("30"), good()});
        ASSERT_TRUE(import.waitForFinished(60000));
        const QString out = QString::fromUtf8(import.readAllStandardOutput() + import.readAllStandardError());
        EXPECT_EQ(import.exitCode(), 1) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("找不到读取预算文件的程序 %1/rezavuvir-ydkreader").arg(bin)))
            << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("after:"))) << out.toStdString();
    }
}

// While the reader works the windows keep painting: the progress window
// "导入客户预算" is drawn again during the reading, which waits for that.
TEST_F(CleanBudgetFile, WindowsKeepPaintingWhileTheReaderWorks)
{
    const QString started = dir.filePath(QStringLiteral("started"));
    const QString painted = dir.filePath(QStringLiteral("painted"));
    TCleanBudgetFile::SetReaderProgram(
        wrappedReader(QStringLiteral("gated.sh"), QStringLiteral("touch %1\nwhile [ ! -e %2 ]; do sleep 0.02; done")
                                                      .arg(shellWord(started), shellWord(painted))));
    TYsDataExportProgressForm form;
    PaintCounter paints(&form);
    TFormTransferProgress progress(&form);
    int paintsAtStart = -1;
    QString caption;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        if (!QFile::exists(started) || QFile::exists(painted))
            return;
        if (paintsAtStart >= 0 && paints.count > paintsAtStart) {
            caption = form.windowTitle();
            QFile(painted).open(QIODevice::WriteOnly);
            return;
        }
        if (paintsAtStart < 0)
            paintsAtStart = paints.count;
        form.update();
    });
    poke.start(10);
    const int timeout = TCleanBudgetFile::TimeoutMs();
    TCleanBudgetFile::SetTimeoutMs(30000);
    const bool imported = TBudgetTransfer(f.db(), &progress, TBoxTransferReporter::Instance()).ImportKh(30, good());
    TCleanBudgetFile::SetTimeoutMs(timeout);
    EXPECT_TRUE(imported);
    EXPECT_TRUE(QFile::exists(painted));
    EXPECT_EQ(caption, QStringLiteral("导入客户预算"));
    EXPECT_FALSE(form.isVisible());
}

// A file copied, or read, while another program still writes it has its last
// commits in the write-ahead log beside it: it is refused, saying so, and the
// file and its side files stay as they were. Once the log is written back (an
// empty log) the same file comes in with the commit.
TEST_F(CleanBudgetFile, AFileWithItsLastCommitsInItsLogIsRefused)
{
    const QString path = copy(QStringLiteral("open.ydk"));
    Database writer;
    writer.open(path, QString());
    writer.execScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"));
    writer.exec(QStringLiteral("UPDATE KhYsFxGc SET FxMc = '新厨房' WHERE FxID = 4"));
    const QStringList sides = {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
    QList<QByteArray> bytes;
    for (const QString &side : sides)
        bytes << readAll(side);
    ASSERT_FALSE(bytes[1].isEmpty());

    const QStringList before = state();
    TMessageLog log;
    EXPECT_FALSE(import(path));
    ASSERT_EQ(log.texts.size(), 1);
    EXPECT_TRUE(log.texts[0].startsWith(QStringLiteral("预算文件还在被别的程序写入"))) << log.texts[0].toStdString();
    EXPECT_TRUE(log.texts[0].contains(QStringLiteral("open.ydk-wal"))) << log.texts[0].toStdString();
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(refusal(path).startsWith(QStringLiteral("预算文件还在被别的程序写入")));
    // Through a link too: the log lies beside the file the link names.
    const QString link = dir.filePath(QStringLiteral("link.ydk"));
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_TRUE(refusal(link).startsWith(QStringLiteral("预算文件还在被别的程序写入")));
    for (int i = 0; i < sides.size(); ++i)
        EXPECT_EQ(readAll(sides[i]), bytes[i]) << sides[i].toStdString();

    writer.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    ASSERT_TRUE(readAll(path + QStringLiteral("-wal")).isEmpty());
    ASSERT_TRUE(import(path));
    EXPECT_EQ(f.db().query(QStringLiteral("SELECT FxMc FROM KhYsFxGc WHERE KhID = 30 AND FxID = 4")).field(0, 0).asText(),
              QStringLiteral("新厨房"));
}

} // namespace
