#pragma once
#include <QString>

// A folder of our own in the temporary folder, owner-only (mkdtemp's 0700),
// held by this process while the object lives: an exclusive lock on the folder
// itself, which the system lets go when the process ends, however it ends
// (kill -9, a crash). The folder goes with the object, content and all.
//
// Making one first removes the folders of the same prefix that no running
// process holds: what a killed process, a crash or a power cut left behind.
// A folder's name carries the process that made it ("<prefix><pid>-XXXXXX"),
// so that no sweep takes a folder away between its making and its locking.
class TOwnedTempFolder
{
public:
    explicit TOwnedTempFolder(const QString &prefix);
    ~TOwnedTempFolder();
    TOwnedTempFolder(const TOwnedTempFolder &) = delete;
    TOwnedTempFolder &operator=(const TOwnedTempFolder &) = delete;

    bool isValid() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;

    // Removes the folders "<temp>/<prefix>*" of this user that no process
    // holds and whose maker has ended; returns how many.
    static int Sweep(const QString &prefix);

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};
