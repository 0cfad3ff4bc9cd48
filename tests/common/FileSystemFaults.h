#pragma once
#include <QString>

// Failing folder operations for tests: the test program's own rename() and
// fsync() stand in front of the C library's (as a preloaded library would),
// and while the object lives the named call on the named path fails with the
// given error, doing nothing. A rename is named by the file it moves, a sync
// by the file or folder it syncs. Only one may live at a time.
class TFileSystemFaults
{
public:
    enum class Call { Rename, Sync };
    TFileSystemFaults(Call call, const QString &path, int error);
    ~TFileSystemFaults();
    TFileSystemFaults(const TFileSystemFaults &) = delete;
    TFileSystemFaults &operator=(const TFileSystemFaults &) = delete;

    // How many calls failed.
    int Failed() const;
};
