#pragma once
#include "RzError.h"
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

// Why a budget file is refused; the message names the first fault found.
class TBudgetFileError : public RzError
{
public:
    using RzError::RzError;
};

// A budget file refused because another program is still writing it: its
// last commits are in the write-ahead log beside it (FILE-wal), which a
// reading of the file alone would silently go without. The message says so
// in full, for the user.
class TBudgetFileInUse : public TBudgetFileError
{
public:
    using TBudgetFileError::TBudgetFileError;
};

// A budget file's rows, every one checked, in the exchange tables' column order
// and in file order. Favourites repeat no picture; Pictures holds the file's
// picture row of every negative id a favourite names, by that id.
struct TBudgetFileContent
{
    std::vector<QVariantList> Favourites; // KhTp
    std::vector<QVariantList> Highlights; // KhLdTp
    std::vector<QVariantList> Sections;   // KhYsFxGc
    std::vector<QVariantList> Items;      // KhYsXm
    std::vector<QVariantList> Lines;      // KhYsXmCl
    QHash<int, QVariantList> Pictures;    // TpZl
};

// Reads a budget file from outside with every check made before anything is
// written anywhere: opened read-only and defensively, a quick check of its
// structure, its application id and version, then only the six tables by their
// fixed column lists; each value's type, width and range, classes 1-4, unique
// section, item and line keys, items and lines that name a section or item of
// the file, each negative favourite with its picture row, pictures that decode
// as their kind within the user pictures' limits, no user picture among the
// highlight favourites, and row limits. Throws TBudgetFileError, and
// TBudgetFileInUse for a file with a non-empty write-ahead log beside it. The
// file and what lies beside it are only read.
//
// Read does it all at once. An import that writes while the lines are still
// being read takes the steps itself: the constructor makes every check but
// those of the lines and the picture decoding, and leaves a worker thread
// reading the lines ahead; NextLines hands them out part by part with their
// checks made; Finish waits for the pictures. Any step may refuse, so the
// writes go in a transaction undone on refusal.
class TBudgetFileReader
{
public:
    explicit TBudgetFileReader(const QString &fileName);
    ~TBudgetFileReader();
    TBudgetFileReader(const TBudgetFileReader &) = delete;
    TBudgetFileReader &operator=(const TBudgetFileReader &) = delete;

    // Everything read so far; Lines stays empty (NextLines hands them out).
    TBudgetFileContent &Content();
    // How many lines the file holds.
    qint64 LineCount() const;
    // How many picture checks there are (a full picture and a thumbnail a
    // picture the favourites name), and how many have been made.
    qint64 PicturesToCheck() const;
    qint64 PicturesChecked() const;
    // Called every kWaitingMs while NextLines or Finish waits on the reading
    // threads (so that the windows can keep painting).
    void SetWaiting(std::function<void()> waiting);
    static constexpr int kWaitingMs = 20;
    // The next lines in file order; none once all are read.
    std::vector<QVariantList> NextLines();
    // Waits for the picture checks; refuses a picture that failed.
    void Finish();
    // The clean copy the rows are read from (TCleanBudgetFile): once every
    // check has passed, its tables hold exactly the rows handed out.
    QString CleanFileName() const;

    static TBudgetFileContent Read(const QString &fileName);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
