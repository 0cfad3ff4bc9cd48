#include "RmTempTarget.h"
#include "RmError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

TRmTempTarget::TRmTempTarget(const QString &target) : m_target(target)
{
    const QFileInfo info(target);
    QTemporaryFile temp(info.absoluteDir().filePath(QStringLiteral(".%1-XXXXXX").arg(info.fileName())));
    temp.setAutoRemove(false);
    if (!temp.open())
        throw ERmError(QStringLiteral("无法写入文件“%1”：%2").arg(target, temp.errorString()));
    m_temp = temp.fileName();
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
