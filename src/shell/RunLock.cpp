#include "RunLock.h"
#include "SkinMessage.h"
#include <QDir>

TRunLock::TRunLock(const QString &dataDir) : m_dataDir(dataDir), m_lock(FileName(dataDir))
{
    // A lock is stale only when its process is gone: a copy that has run for
    // hours still holds it.
    m_lock.setStaleLockTime(0);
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
    if (m_lock.tryLock(0))
        return true;
    return m_lock.error() != QLockFile::LockFailedError;
}

bool TRunLock::Acquire()
{
    if (TryLock())
        return true;
    SkinMessage::MessageDlg(AlreadyRunningText(m_dataDir), SkinMessage::Information);
    return false;
}
