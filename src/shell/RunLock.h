#pragma once
#include <QString>

// One running copy per data folder: a lock file there, held while the program
// runs. Two copies on one library would each show what the other no longer
// has. The hold is the system's lock on the open file, which the system lets
// go when the process ends, however it ends: what a killed copy left (a file
// that is empty, that names a process that is gone, or that cannot be read)
// is no hold, and the next start takes the file over.
class TRunLock
{
public:
    explicit TRunLock(const QString &dataDir);
    ~TRunLock();
    TRunLock(const TRunLock &) = delete;
    TRunLock &operator=(const TRunLock &) = delete;

    // Takes the lock. False only when another running copy holds it: a folder
    // that takes no file (read-only) does not stop the program.
    bool TryLock();
    // Takes the lock, or says that the program is already running; then the
    // caller ends before it touches anything.
    bool Acquire();

    static QString FileName(const QString &dataDir);
    static QString AlreadyRunningText(const QString &dataDir);

private:
    QString m_dataDir;
    int m_fd = -1;
};
