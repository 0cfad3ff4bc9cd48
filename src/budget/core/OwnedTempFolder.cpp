#include "OwnedTempFolder.h"
#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openFolder(const QByteArray &path)
{
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The locked folder is still the one at the path: a sweep that locked it first
// may have removed it.
bool stillThere(int fd, const QByteArray &path)
{
    struct stat held, named;
    return fstat(fd, &held) == 0 && held.st_nlink > 0 && lstat(path.constData(), &named) == 0
           && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The process that made a folder "<prefix><pid>-XXXXXX" still runs: between
// making its folder and locking it, the folder is unlocked but not left over.
// A name without a process (made by an earlier build) has no maker to wait for.
bool makerRuns(const QString &name, const QString &prefix)
{
    const QString rest = name.mid(prefix.size());
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    bool ok = false;
    const qint64 pid = dash > 0 ? rest.left(dash).toLongLong(&ok) : 0;
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

TOwnedTempFolder::TOwnedTempFolder(const QString &prefix)
{
    Sweep(prefix);
    const QByteArray pattern = QFile::encodeName(QDir(QDir::tempPath()).filePath(
        prefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX")));
    // A folder taken away before it is locked (by a sweep of a process that
    // does not see this one running, in another process namespace) is made
    // again under another name.
    for (int attempt = 0; attempt < 10 && m_fd < 0; ++attempt) {
        QByteArray name = pattern;
        if (!mkdtemp(name.data())) {
            m_error = systemError();
            return;
        }
        const int fd = openFolder(name);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            m_error = systemError();
            ::rmdir(name.constData());
            return;
        }
        if (flock(fd, LOCK_EX) == 0 && stillThere(fd, name)) {
            m_fd = fd;
            m_path = QFile::decodeName(name);
        } else {
            ::close(fd);
        }
    }
    if (m_fd < 0 && m_error.isEmpty())
        m_error = QStringLiteral("临时文件夹被别的程序移走");
}

TOwnedTempFolder::~TOwnedTempFolder()
{
    if (m_fd < 0)
        return;
    QDir(m_path).removeRecursively();
    ::close(m_fd);
}

QString TOwnedTempFolder::filePath(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

int TOwnedTempFolder::Sweep(const QString &prefix)
{
    const QDir temp(QDir::tempPath());
    int removed = 0;
    for (const QString &name : temp.entryList({prefix + QLatin1Char('*')},
                                              QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QByteArray path = QFile::encodeName(temp.filePath(name));
        struct stat st;
        if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
            continue;
        if (makerRuns(name, prefix))
            continue;
        const int fd = openFolder(path);
        if (fd < 0)
            continue;
        // The lock is taken only when no process holds the folder, and kept
        // while it is removed.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && stillThere(fd, path) && QDir(QFile::decodeName(path)).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}
