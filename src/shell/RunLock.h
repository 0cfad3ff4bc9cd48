#pragma once
#include <QLockFile>
#include <QString>

// One running copy per data folder: a lock file there, held while the program
// runs. Two copies on one library would each show what the other no longer
// has. A copy that crashed leaves the file behind, but its process is gone, so
// the next start takes the lock over.
class TRunLock
{
public:
    explicit TRunLock(const QString &dataDir);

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
    QLockFile m_lock;
};
