#pragma once
#include "OwnedTempFolder.h"
#include <QString>

// A budget file from outside, copied by the reader program (rezavuvir-ydkreader,
// beside the program) into a clean file of our own in a temporary folder: the
// outside file never reaches this process's SQLite. The clean file holds exactly
// the six exchange tables made by TSchema::ExchangeTablesScript, the source's
// rows in its rowid order with their values as stored, and the source's
// application id and format version; its values are still to be checked
// (TBudgetFileReader does). Throws TBudgetFileError when the reader refuses
// the file, crashes or runs out of time.
//
// The reader holds each table to its row limit and to the bytes its rows can
// take before it copies anything. The clean file is the owner's alone, in a
// folder this process holds (TOwnedTempFolder), and goes with the object; what
// a killed program left behind goes at the next reading.
//
// While the reader works this thread's events are handled, so that the windows
// keep painting (user input waits until it has finished); the reader ends with
// the program.
class TCleanBudgetFile
{
public:
    explicit TCleanBudgetFile(const QString &fileName);
    QString FileName() const { return m_fileName; }

    // The reader program: beside this program's executable; for a program
    // run from the build tree (tests, tools, benchmarks) that has none beside
    // it, where the build put it. An installed program runs only the reader
    // installed with it. Tests may name another (empty: back to the default).
    static QString ReaderProgram();
    static void SetReaderProgram(const QString &path);
    // How long the reader may run, in milliseconds.
    static int TimeoutMs();
    static void SetTimeoutMs(int ms);
    // The reader's limits, one line a table: "TABLE MAX_ROWS ROW_BYTES
    // EXTRA_BYTES" (a row's texts at 4 bytes a character, its other values at
    // 8, and the pictures' total for the picture table).
    static QString ReaderLimits();

private:
    TOwnedTempFolder m_dir;
    QString m_fileName;
};
