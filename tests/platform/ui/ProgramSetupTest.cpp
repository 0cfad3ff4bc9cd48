// The program's start-up, run by the probe in a process of its own under the
// locale environment each case sets: the C library's locale stays as the
// environment gives it.
#include "common/QtPrinters.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
