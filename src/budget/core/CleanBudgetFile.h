#pragma once
#include <QString>
#include <QTemporaryDir>

// A budget file from outside, copied by the reader program (rezavuvir-ydkreader,
// beside the program) into a clean file of our own in a temporary folder: the
// outside file never reaches this process's SQLite. The clean file holds exactly
// the six exchange tables made by TSchema::ExchangeTablesScript, the source's
// rows in its rowid order with their values as stored, and the source's
// application id and format version; its values are still to be checked
// (TBudgetFileReader does). Throws TBudgetFileError when the reader refuses
// the file, crashes or runs out of time. The clean file goes with the object.
class TCleanBudgetFile
{
public:
    explicit TCleanBudgetFile(const QString &fileName);
    QString FileName() const { return m_fileName; }

    // The reader program: beside this program's executable, else where the
    // build put it. Tests may name another (empty: back to the default).
    static QString ReaderProgram();
    static void SetReaderProgram(const QString &path);
    // How long the reader may run, in milliseconds.
    static int TimeoutMs();
    static void SetTimeoutMs(int ms);

private:
    QTemporaryDir m_dir;
    QString m_fileName;
};
