#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/mount.h>
#include <unistd.h>

// A real disk of a few bytes for tests: a tmpfs of the given size mounted on
// a folder while the object lives. Only root may mount one; where that is
// refused, Mounted() is false and the test skips.
class TSmallDisk
{
public:
    TSmallDisk(const QString &folder, qint64 bytes) : m_path(QFile::encodeName(folder))
    {
        m_mounted = ::geteuid() == 0 && mount(bytes, 0);
    }
    ~TSmallDisk()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk &) = delete;
    TSmallDisk &operator=(const TSmallDisk &) = delete;

    bool Mounted() const { return m_mounted; }
    // Room made (or taken): the same disk, files and all, at another size.
    bool Resize(qint64 bytes) { return m_mounted && mount(bytes, MS_REMOUNT); }

private:
    bool mount(qint64 bytes, unsigned long flags)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes / 4096 * 4096);
        return ::mount("tmpfs", m_path.constData(), "tmpfs", flags, options.constData()) == 0;
    }

    QByteArray m_path;
    bool m_mounted = false;
};
