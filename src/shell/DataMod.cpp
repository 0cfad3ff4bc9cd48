#include "DataMod.h"
#include "DbError.h"
#include "SqlExtensions.h"
#include "uPubDefine.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

TDM *DM = nullptr;

TDM::TDM(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM"));
    // Every connection needs the money functions and the pinyin order.
    TSqlExtensions::Register();
    DataModuleCreate();
}

TDM::~TDM()
{
    ACon.close();
}

void TDM::DataModuleCreate()
{
    OpenDatabase();
}

QString TDM::openFailureText(const QString &fileName, const QString &reason)
{
    return QStringLiteral("无法打开数据库文件“%1”：%2").arg(QDir::toNativeSeparators(fileName), reason);
}

bool TDM::OpenDatabase()
{
    const QString file = uPubDefine::DatabaseFile();
    try {
        ACon.close();
        copyShippedLibrary(file);
        SetConnectionString(ACon, file, uPubDefine::DatabasePassword);
        ACon.open();
        return true;
    } catch (const DbError &e) {
        QString reason = QFileInfo::exists(file) ? e.message() : QStringLiteral("文件不存在");
        bsSkinMessage1.MessageDlg(openFailureText(file, reason), SkinMessage::Error, SkinMessage::Ok);
        return false;
    }
}

void TDM::SetConnectionString(Database &connection, const QString &fileName, const QString &password)
{
    connection.setTarget(fileName, password);
}

void TDM::CreateDatabase(const QString &fileName, const QString &password)
{
    Database::createFile(fileName, password);
}

void TDM::copyShippedLibrary(const QString &target)
{
    if (QFileInfo::exists(target))
        return;
    const QString shipped = uPubDefine::AssetDir() + QStringLiteral("/Rezavuvir.dat");
    if (QFileInfo::exists(shipped) && QFile::copy(shipped, target))
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}
