#include "uPubDefine.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <cstring>

namespace uPubDefine {

int CurrentEdition = 0;
int CurrentKhID = 0;
QString DatabasePassword;
bool DatabasePasswordFromSetting = false;

QString BuiltInDatabasePassword()
{
    // Kept masked so that the text does not stand whole in the binary.
    static const unsigned char masked[6] = {0x8, 0x20, 0x2c, 0x63, 0x69, 0x6c};
    QString p;
    for (unsigned char c : masked)
        p += QChar(c ^ 0x5A);
    return p;
}

void BuildDatabasePassword()
{
    ClearDatabasePassword();
    QByteArray env = qgetenv("REZAVUVIR_DB_PASSWORD");
    DatabasePasswordFromSetting = !env.isEmpty();
    DatabasePassword = env.isEmpty() ? BuiltInDatabasePassword() : QString::fromUtf8(env);
    env.fill('\0');
    // The bytes the process started with stay readable in /proc/PID/environ
    // after unsetenv: overwrite them where they stand.
    if (char *value = std::getenv("REZAVUVIR_DB_PASSWORD"))
        std::memset(value, 0, std::strlen(value));
    // Child processes (the browser that links open) must not inherit it.
    qunsetenv("REZAVUVIR_DB_PASSWORD");
}

void ClearDatabasePassword()
{
    DatabasePassword.fill(QChar(0));
    DatabasePassword.clear();
    DatabasePasswordFromSetting = false;
}

QString AssetDir()
{
    QByteArray env = qgetenv("REZAVUVIR_ASSET_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(env));
    QString exeDir = QCoreApplication::applicationDirPath();
    QString shared = QDir::cleanPath(exeDir + QStringLiteral("/../share/rezavuvir"));
    if (!QFileInfo::exists(exeDir + QStringLiteral("/Flash")) && QFileInfo::exists(shared))
        return shared;
    return exeDir;
}

QString DataDir()
{
    QByteArray env = qgetenv("REZAVUVIR_DATA_DIR");
    QString dir;
    if (!env.isEmpty()) {
        dir = QString::fromLocal8Bit(env);
    } else {
        QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        dir = base + QStringLiteral("/rezavuvir");
    }
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

QString DatabaseFile()
{
    return DataDir() + QStringLiteral("/Rezavuvir.dat");
}

} // namespace uPubDefine
