#include "RunLock.h"
#include "SkinMessage.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file at the path is still the one locked: a copy that ended removed
// it meanwhile (and another may have made a new one).
bool stillThere(int fd, const QByteArray &path)
{
    struct stat held, named;
    return fstat(fd, &held) == 0 && held.st_nlink > 0 && lstat(path.constData(), &named) == 0
           && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Whether any process holds a lock on the file, which this process cannot
// open to find out itself (a copy run by another user may have made it):
// the system's list of locks, by the file's inode.
bool lockedByAnyone(const QByteArray &path)
{
    struct stat st;
    if (lstat(path.constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino));
    // A line: "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF".
    for (const QByteArray &line : locks.readAll().split('\n'))
        for (const QByteArray &field : line.simplified().split(' '))
            if (field.count(':') == 2 && field.endsWith(inode))
                return true;
    return false;
}

} // namespace

TRunLock::TRunLock(const QString &dataDir) : m_dataDir(dataDir) {}

TRunLock::~TRunLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held: a start that opened it meanwhile finds it
    // gone once it has the lock, and makes its own.
    ::unlink(QFile::encodeName(FileName(m_dataDir)).constData());
    ::close(m_fd);
}

QString TRunLock::FileName(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("Rezavuvir.lock"));
}

QString TRunLock::AlreadyRunningText(const QString &dataDir)
{
    return QStringLiteral("本程序已经在运行，正在使用资料文件夹“%1”。\n"
                          "一个资料文件夹只能由一个运行中的本程序使用：请切换到已经打开的本程序窗口。"
                          "这次启动就此结束，没有改动任何文件。")
        .arg(QDir::toNativeSeparators(dataDir));
}

bool TRunLock::TryLock()
{
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(FileName(m_dataDir));
    for (int attempt = 0; attempt < 10; ++attempt) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        // A read-only folder or file still locks when the file is there.
        if (fd < 0 && (errno == EACCES || errno == EROFS))
            fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error != EACCES && error != ELOOP)
                return true; // a folder that takes no lock file
            // A file that cannot be opened (no right to read it, a link) is
            // no copy's lock unless the system lists one on it.
            if (lockedByAnyone(path))
                return false;
            if (::unlink(path.constData()) == 0)
                continue;
            return true;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return !held; // a file system without locks does not stop the program
        }
        if (!stillThere(fd, path)) {
            ::close(fd);
            continue;
        }
        // For a person looking: which process holds it. The content decides
        // nothing, so a write that fails (a full disk) does not matter.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        const bool written = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) == pid.size();
        Q_UNUSED(written);
        m_fd = fd;
        return true;
    }
    // Every file taken was replaced at once: another copy is starting.
    return false;
}

bool TRunLock::Acquire()
{
    if (TryLock())
        return true;
    SkinMessage::MessageDlg(AlreadyRunningText(m_dataDir), SkinMessage::Information);
    return false;
}
