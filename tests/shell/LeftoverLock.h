#pragma once
#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>

// A lock file as something other than a running copy left it: its content
// and permissions given.
inline void writeLeftoverLock(const QString &file, const QByteArray &content, QFile::Permissions permissions)
{
    QFile::remove(file);
    QFile lock(file);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(content);
    lock.close();
    ASSERT_TRUE(lock.setPermissions(permissions));
}
