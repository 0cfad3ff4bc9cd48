// The program's start-up, run by the probe in a process of its own under the
// locale environment each case sets: the C library's locale stays as the
// environment gives it, Qt's file dialog still shows every column in Chinese
// and whole, and the number boxes of Qt's dialogs show their arrows.
#include "common/QtPrinters.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utime.h>

namespace {

// What the probe wrote, "key=value" a line.
struct ProbeReport
{
    QStringList lines;
    QStringList values(const QString &key) const
    {
        QStringList found;
        for (const QString &line : lines)
            if (line.section(QLatin1Char('='), 0, 0) == key)
                found << line.section(QLatin1Char('='), 1);
        return found;
    }
    QString value(const QString &key) const { return values(key).value(0); }
};

ProbeReport runProbe(const QStringList &args, const char *lang)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys())
        if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANGUAGE"))
            env.remove(name);
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
    // Qt's dialogs as on a first start: nothing remembered from other runs.
    QTemporaryDir settings;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(RZ_STARTUP_PROBE), args);
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        ADD_FAILURE() << "the probe failed: " << args.join(QLatin1Char(' ')).toStdString() << " under " << lang;
        return {};
    }
    return {QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
}

// A start-up that asks for a locale the system lacks (zh_CN on a machine with
// only C.UTF-8) leaves the whole process in the plain "C" locale: Chinese text
// no longer converts, and the main window's legacy title comes out as raw bytes.
TEST(ProgramSetup, KeepsTheEnvironmentsCLocale)
{
    const auto said = runProbe({QStringLiteral("locale")}, "C.UTF-8");
    EXPECT_EQ(said.value(QStringLiteral("ctype")), QStringLiteral("C.UTF-8"));
    EXPECT_EQ(said.value(QStringLiteral("roundtrip")), QStringLiteral("yes"));
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void setModified(const QString &path, const QDateTime &modified)
{
    const utimbuf times{modified.toSecsSinceEpoch(), modified.toSecsSinceEpoch()};
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
}

// Whether or not the system has a Chinese locale, the list of files reads
// Chinese: sizes, types and dates, each column wide enough for its texts.
TEST(ProgramSetup, FileDialogColumnsAreChineseAndWholeInEveryLocale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    write(folder.filePath(QStringLiteral("说明.txt")), "plain words, twenty-six.\n\n");
    const QString budget = folder.filePath(QStringLiteral("张先生三室两厅新房装修预算书.ydk"));
    write(budget, QByteArray("SQLite format 3").append('\0').append(3000 - 16, '\x01'));
    write(folder.filePath(QStringLiteral("数据.bin")), QByteArray(2500000, '\0'));
    ASSERT_TRUE(folder.mkdir(QStringLiteral("图片")));
    const QDateTime modified(QDate(2026, 1, 5), QTime(0, 22));
    for (const char *name : {"说明.txt", "数据.bin", "图片"})
        setModified(folder.filePath(QString::fromUtf8(name)), modified);
    setModified(budget, QDateTime(QDate(2026, 12, 25), QTime(23, 59)));
    const QStringList expected = {
        QStringLiteral("图片||文件夹|2026/1/5 00:22"),
        QStringLiteral("张先生三室两厅新房装修预算书.ydk|2.93 KiB|SQLite3 数据库|2026/12/25 23:59"),
        QStringLiteral("数据.bin|2.38 MiB|未知|2026/1/5 00:22"),
        QStringLiteral("说明.txt|26 字节|纯文本文档|2026/1/5 00:22"),
    };
    for (const char *lang : {"C.UTF-8", "zh_CN.UTF-8"}) {
        const auto said = runProbe({QStringLiteral("files"), dir.path(), QStringLiteral("所有文件|*"),
                                    QStringLiteral("导入预算")}, lang);
        EXPECT_EQ(said.values(QStringLiteral("row")).join(QLatin1Char('\n')), expected.join(QLatin1Char('\n'))) << lang;
        EXPECT_EQ(said.value(QStringLiteral("whole")), QStringLiteral("yes")) << lang;
    }
}

// The number boxes of Qt's page setup dialog (paper size and the four
// margins) read as number boxes: the skin's border once dropped their arrows
// and left a broken corner.
TEST(ProgramSetup, PageSetupNumberBoxesShowTheirArrows)
{
    const auto said = runProbe({QStringLiteral("pagesetup")}, "C.UTF-8");
    EXPECT_GE(said.value(QStringLiteral("numberboxes")).toInt(), 4);
    EXPECT_EQ(said.value(QStringLiteral("witharrows")), said.value(QStringLiteral("numberboxes")));
}

} // namespace
