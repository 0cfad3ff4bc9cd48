#include "DataMod.h"
#include "DbError.h"
#include "OrphanJournals.h"
#include "Schema.h"
#include "SqlExtensions.h"
#include "uPubDefine.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

TDM *DM = nullptr;

namespace {

const char *const kRebuildAdvice = "请将该文件改名或删除，然后重新启动本程序：程序会放入随附的资料库。";

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Why the file did not open, in the user's words, and what to do about it.
QString reasonFor(const DbError &e)
{
    switch (e.code()) {
    case DbError::kNotADatabase:
    case DbError::kCorrupt:
        // The setting's value is never shown, only its name.
        if (uPubDefine::DatabasePasswordFromSetting)
            return QStringLiteral("文件不是本程序的资料库、已经损坏，或者它的密码与环境变量 REZAVUVIR_DB_PASSWORD "
                                  "所设的密码不同。\n请把该变量设为这个资料库的密码，或者取消该变量（使用本程序自带的"
                                  "密码）。如果文件确实已经损坏，请将该文件改名或删除，然后重新启动本程序："
                                  "程序会放入随附的资料库，并使用该变量所设的密码。");
        return QStringLiteral("文件不是本程序的资料库、已经损坏，或者密码不对（本程序自带的密码；"
                              "用环境变量 REZAVUVIR_DB_PASSWORD 可以设定另一个密码）。\n")
               + QString::fromUtf8(kRebuildAdvice);
    case DbError::kBusy:
    case DbError::kLocked:
        return QStringLiteral("文件正被另一个程序使用。请关闭该程序后重新启动本程序。");
    case DbError::kCantOpen:
    case DbError::kReadOnly:
        return QStringLiteral("文件无法读写。请检查文件和所在文件夹的权限。");
    default:
        return e.message();
    }
}

} // namespace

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
    return QStringLiteral("无法打开资料库文件“%1”：%2").arg(native(fileName), reason);
}

QString TDM::ShippedLibrary()
{
    return uPubDefine::AssetDir() + QStringLiteral("/Rezavuvir.dat");
}

bool TDM::OpenDatabase()
{
    const QString file = uPubDefine::DatabaseFile();
    QString failure, notice;
    try {
        ACon.close();
        failure = copyShippedLibrary(file, notice);
        if (failure.isEmpty()) {
            SetConnectionString(ACon, file, uPubDefine::DatabasePassword);
            ACon.open();
            // An empty file opens as an empty database: it is no library.
            const QStringList missing = TSchema::MissingTables(ACon);
            if (!missing.isEmpty()) {
                ACon.close();
                failure = openFailureText(file, QStringLiteral("文件不是本程序的资料库（缺少资料表 %1 等）。\n")
                                                     .arg(missing.first())
                                                     + QString::fromUtf8(kRebuildAdvice));
            }
        }
    } catch (const DbError &e) {
        ACon.close();
        failure = openFailureText(file, reasonFor(e));
    }
    if (failure.isEmpty()) {
        if (!notice.isEmpty())
            bsSkinMessage1.MessageDlg(notice, SkinMessage::Information, SkinMessage::Ok);
        return true;
    }
    if (!notice.isEmpty())
        failure = notice + QStringLiteral("\n\n") + failure;
    bsSkinMessage1.MessageDlg(failure, SkinMessage::Error, SkinMessage::Ok);
    return false;
}

void TDM::SetConnectionString(Database &connection, const QString &fileName, const QString &password)
{
    connection.setTarget(fileName, password);
}

void TDM::CreateDatabase(const QString &fileName, const QString &password)
{
    Database::createFile(fileName, password);
}

namespace {

// A copy that does not count, with the journal a failed rewrite may leave.
void removeCopy(const QString &part)
{
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
}

// Whether the target's disk, the copy removed, lacks room for making it: the
// copy, and for a rewrite under another password its journal, which holds
// every page once more.
bool noRoomFor(const QString &target, qint64 librarySize, bool rewrite)
{
    QStorageInfo disk(QFileInfo(target).absolutePath());
    disk.refresh();
    constexpr qint64 kSlack = qint64(64) * 1024;
    const qint64 needed = librarySize * (rewrite ? 2 : 1) + kSlack;
    return disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < needed;
}

// Why the copy is no library under the password in force, or empty: it opens
// with that password, its structure is whole and no table is missing.
QString copyFault(const QString &part)
{
    try {
        Database copy;
        copy.open(part, uPubDefine::DatabasePassword);
        const QString integrity = copy.query(QStringLiteral("PRAGMA integrity_check")).field(0, 0).asText();
        if (integrity != QLatin1String("ok"))
            return QStringLiteral("复制出的文件不完整");
        const QStringList missing = TSchema::MissingTables(copy);
        if (!missing.isEmpty())
            return QStringLiteral("缺少资料表 %1").arg(missing.first());
    } catch (const DbError &e) {
        if (e.code() == DbError::kNotADatabase || e.code() == DbError::kCorrupt)
            return QStringLiteral("复制出的文件不能用所设的密码打开");
        return e.message();
    }
    return {};
}

} // namespace

QString TDM::copyShippedLibrary(const QString &target, QString &notice)
{
    // A file that stands there, whatever it holds, is never replaced.
    if (QFileInfo::exists(target))
        return QString();
    const QString shipped = ShippedLibrary();
    if (!QFileInfo(shipped).isFile())
        return QStringLiteral("资料库文件“%1”不存在，随附的资料库“%2”也没有找到。请重新安装本程序。")
            .arg(native(target), native(shipped));
    // The journal of a library that is gone would be rolled back into the new one.
    const TOrphanJournals::Outcome journals = TOrphanJournals::SetAside(target);
    notice = journals.notice;
    if (!journals.failure.isEmpty())
        return journals.failure;
    const qint64 size = QFileInfo(shipped).size();
    const auto fullDisk = [&] {
        return QStringLiteral("无法放入随附的资料库。")
               + DbError::FromStatement(DbError::kFull, QString(), target).message();
    };
    // Copied beside the target, then renamed: a half-written copy never counts
    // as a library, and rename refuses a target that appeared meanwhile.
    const QString part = target + QStringLiteral(".part");
    removeCopy(part);
    if (!QFile::copy(shipped, part)) {
        removeCopy(part);
        if (noRoomFor(target, size, false))
            return fullDisk();
        return QStringLiteral("无法把随附的资料库复制为“%1”。请检查该文件夹能否写入。").arg(native(target));
    }
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner);
    // The shipped library has the built password; under a password setting
    // the copy takes that one. Either way the copy counts as the library only
    // once it opens under the password in force, whole: a start never leaves
    // a library that the next start cannot open.
    QString fault;
    if (uPubDefine::DatabasePasswordFromSetting) {
        try {
            Database copy;
            copy.open(part, uPubDefine::BuiltInDatabasePassword());
            copy.rekey(uPubDefine::DatabasePassword);
        } catch (const DbError &e) {
            fault = e.message();
        }
    }
    if (fault.isEmpty())
        fault = copyFault(part);
    if (!fault.isEmpty()) {
        removeCopy(part);
        if (noRoomFor(target, size, uPubDefine::DatabasePasswordFromSetting))
            return fullDisk();
        return QStringLiteral("无法把随附的资料库复制为“%1”%2：%3\n"
                              "请检查该文件夹能否写入、磁盘是否正常；如果随附的资料库“%4”已经损坏，请重新安装本程序。")
            .arg(native(target),
                 uPubDefine::DatabasePasswordFromSetting
                     ? QStringLiteral("并设为环境变量 REZAVUVIR_DB_PASSWORD 所设的密码")
                     : QString(),
                 fault, native(shipped));
    }
    if (!QFile::rename(part, target))
        removeCopy(part);
    return QString();
}

bool TDM::IsOpen()
{
    return DM && DM->ACon.isOpen();
}
