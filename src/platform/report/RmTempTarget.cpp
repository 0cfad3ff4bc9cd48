#include "RmTempTarget.h"
#include "RmError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TRmTempTarget::TRmTempTarget(const QString &target) : m_target(target)
{
    const QFileInfo info(target);
    const QString stem = info.absoluteDir().filePath(QStringLiteral(".%1-").arg(info.fileName()));
    // The file becomes the user's own: it is made as any new file is (0666
    // under the umask), not owner-only as a temporary file would be.
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = stem + QString::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            m_temp = name;
            return;
        }
        error = errno;
        if (error != EEXIST)
            break;
    }
    throw ERmError(QStringLiteral("无法写入文件“%1”：%2").arg(target, QString::fromLocal8Bit(std::strerror(error))));
}

TRmTempTarget::~TRmTempTarget()
{
    if (!m_done)
        QFile::remove(m_temp);
}

void TRmTempTarget::commit()
{
    if (QFileInfo(m_temp).size() == 0)
        throw ERmError(QStringLiteral("无法写入文件“%1”").arg(m_target));
    // rename() replaces the target at once, so readers never see half a file.
    if (std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        throw ERmError(QStringLiteral("无法写入文件“%1”：%2").arg(m_target, QString::fromLocal8Bit(std::strerror(errno))));
    m_done = true;
}
