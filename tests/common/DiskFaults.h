#pragma once

// A failing disk under SQLite, for tests. While the object lives, a VFS over
// the default one is the default, so every connection opened meanwhile (the
// program's own included) writes through it. It counts the writes and syncs of
// main databases and of their rollback journals, and fails the ones a plan
// names:
// - NoSpace: a write that needs new space (it ends past its file's end) fails
//   as on a full disk (SQLITE_FULL), with nothing written;
// - ShortWrite: such a write writes its first half, then fails the same way;
// - SyncFails: a sync fails (SQLITE_IOERR_FSYNC).
// The plan's nth such call fails; a fault that persists fails every later one
// too, until Clear(). Only one may live at a time.
class TDiskFaults
{
public:
    enum class File { Database, Journal };
    enum class Kind { NoSpace, ShortWrite, SyncFails };
    struct Plan
    {
        File file;
        Kind kind;
        int nth; // 1 = the first call after Arm()
        bool persists;
    };

    TDiskFaults();
    ~TDiskFaults();
    TDiskFaults(const TDiskFaults &) = delete;
    TDiskFaults &operator=(const TDiskFaults &) = delete;

    // Counts from zero again and fails what the plan names.
    void Arm(const Plan &plan);
    // No more failures; counting goes on.
    void Clear();
    // Counts from zero again, failing nothing.
    void Count();

    // The calls the plan's kind counts (space-taking writes or syncs) to each file
    // kind since Arm() or Count(), and how many were failed.
    int Writes(File file) const;
    int Syncs(File file) const;
    int Failed() const;
};
