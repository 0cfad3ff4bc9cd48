/*
 * Moves each journal file found beside a library path (rollback journal, write-ahead log, its
 * index) to a free ".orphan" name, then syncs the library's folder so the renames survive a power
 * cut. The three suffixes are tried in order and the first failed rename stops the loop; files
 * moved before it stay moved. The notice lists every rename that happened, even when a failure
 * text is also set.
 */
#include "OrphanJournals.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool exists(const QString &path)
{
    struct stat st;
    // lstat rather than stat: a dangling symbolic link with a journal's name still counts as
    // present, so the link itself is renamed and never followed.
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// "<file>.orphan", or with a number where that is taken.
QString freeName(const QString &file)
{
    QString name = file + QStringLiteral(".orphan");
    // Numbering starts at 2: with "x-wal.orphan" taken the next tries are "x-wal.orphan2", then
    // "x-wal.orphan3".
    for (int n = 2; exists(name); ++n)
        name = file + QStringLiteral(".orphan%1").arg(n);
    return name;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The folder's entries reach the disk: a power cut must not bring the journal
// back beside the new library. A file system that syncs no folders has
// nothing to sync.
int syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // errno is read before close so the close cannot overwrite it; 0 means synced or nothing to
    // sync.
    const int error = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

TOrphanJournals::Outcome TOrphanJournals::SetAside(const QString &library)
{
    Outcome out;
    QStringList moved;
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString journal = library + QLatin1String(suffix);
        if (!exists(journal))
            continue;
        const QString aside = freeName(journal);
        // A failed rename leaves later suffixes untouched, and errno is still the rename's when
        // the failure text is built.
        if (::rename(QFile::encodeName(journal).constData(), QFile::encodeName(aside).constData()) != 0) {
            out.failure = QStringLiteral("资料文件夹里有不属于任何资料库的日志文件“%1”，无法把它移开（%2），"
                                         "所以没有放入随附的资料库：否则它会改动新放入的资料库。\n"
                                         "请把该文件删除或改名，然后重新启动本程序。")
                              .arg(native(journal), systemError(errno));
            break;
        }
        moved << QStringLiteral("“%1”改名为“%2”")
                     .arg(QFileInfo(journal).fileName(), QFileInfo(aside).fileName());
    }
    if (moved.isEmpty())
        return out;
    if (out.failure.isEmpty()) {
        // The folder is synced only when every rename succeeded; otherwise the rename's failure
        // text is kept as it is.
        if (const int error = syncFolder(QFileInfo(library).absolutePath()))
            out.failure = QStringLiteral("无法把资料文件夹“%1”写入磁盘（%2），所以没有放入随附的资料库。\n"
                                         "请检查磁盘是否正常，然后重新启动本程序。")
                              .arg(native(QFileInfo(library).absolutePath()), systemError(error));
    }
    out.notice = QStringLiteral("资料文件夹里有上次中断的写入留下的日志文件，它所属的资料库“%1”已经不在。"
                                "为了不让它改动新放入的资料库，已把%2。\n"
                                "如果原来的资料库只是改了名，要恢复它：退出本程序，把新放入的资料库移开，"
                                "把原来的资料库改回“%3”、日志文件改回原来的名字，再启动本程序。"
                                "否则可以删除该日志文件。")
                     .arg(native(library), moved.join(QStringLiteral("、")), QFileInfo(library).fileName());
    return out;
}
