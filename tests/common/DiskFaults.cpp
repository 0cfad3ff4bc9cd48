/*
 * Puts a counting, failing layer between SQLite and its default VFS: xOpen opens each file through
 * the real VFS and hands SQLite a forwarding method table, where only xWrite and xSync count calls
 * to main databases and journals and ask fails() whether the armed plan hits this one. Counters,
 * plan and base VFS share one State behind g_state.
 */
#include "DiskFaults.h"
#include <sqlite3.h>
#include <cassert>
#include <optional>

namespace {

using File = TDiskFaults::File;
using Kind = TDiskFaults::Kind;

struct State
{
    sqlite3_vfs *base = nullptr;
    std::optional<TDiskFaults::Plan> plan;
    bool cleared = false;
    int writes[2] = {0, 0};
    int syncs[2] = {0, 0};
    int failed = 0;
};
State *g_state = nullptr;

// SQLite allocates szOsFile bytes for each open file: this struct, then the base VFS's own file at
// &ff + 1. `file` comes first so the sqlite3_file pointer SQLite passes can be cast to the whole
// struct.
struct FaultFile
{
    sqlite3_file file;
    sqlite3_file *real;
    int kind; // a File, or -1: not counted
};

FaultFile &self(sqlite3_file *f)
{
    return *reinterpret_cast<FaultFile *>(f);
}

sqlite3_file *real(sqlite3_file *f)
{
    return self(f).real;
}

// Whether the call just counted (the nth of its kind) is to fail.
bool fails(File file, bool isSync, int count)
{
    const auto &plan = g_state->plan;
    // A write plan (NoSpace, ShortWrite) matches only writes, and a SyncFails plan only syncs.
    if (!plan || g_state->cleared || plan->file != file || (plan->kind == Kind::SyncFails) != isSync)
        return false;
    // With nth = 2 the second call fails; if the plan persists, the third and every later one fail
    // too.
    if (count != plan->nth && !(plan->persists && count > plan->nth))
        return false;
    ++g_state->failed;
    return true;
}

int xWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    const int kind = self(f).kind;
    sqlite3_int64 size = 0;
    // Only a write that ends past the file's end is counted: at size 4096, 1024 bytes at offset
    // 4096 count, while any write at offset 0 does not.
    if (kind >= 0 && real(f)->pMethods->xFileSize(real(f), &size) == SQLITE_OK && offset + amount > size) {
        if (fails(File(kind), false, ++g_state->writes[kind])) {
            // The first half lands on disk before SQLITE_FULL is returned; under NoSpace nothing
            // is written.
            if (g_state->plan->kind == Kind::ShortWrite)
                real(f)->pMethods->xWrite(real(f), data, amount / 2, offset);
            return SQLITE_FULL;
        }
    }
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}

int xSync(sqlite3_file *f, int flags)
{
    if (const int kind = self(f).kind; kind >= 0 && fails(File(kind), true, ++g_state->syncs[kind]))
        return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}

// The rest passes straight through.
int xClose(sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file *f, void *d, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), d, n, o); }
int xTruncate(sqlite3_file *f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
int xFileSize(sqlite3_file *f, sqlite3_int64 *s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file *f, int op, void *a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int xSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file *f, int i, int n, int w, void volatile **p)
{
    return real(f)->pMethods->xShmMap(real(f), i, n, w, p);
}
int xShmLock(sqlite3_file *f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void xShmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file *f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
int xFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

const sqlite3_io_methods kMethods = {
    3,         xClose,  xRead,     xWrite,     xTruncate, xSync,        xFileSize,  xLock,
    xUnlock,   xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics,
    xShmMap,   xShmLock, xShmBarrier, xShmUnmap, xFetch,  xUnfetch,
};

int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    FaultFile &ff = self(f);
    // Cleared before opening, so an open that fails leaves SQLite no methods to call on this file.
    ff.file.pMethods = nullptr;
    ff.real = reinterpret_cast<sqlite3_file *>(&ff + 1);
    ff.real->pMethods = nullptr;
    const int rc = g_state->base->xOpen(g_state->base, name, ff.real, flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    // The unix files have every method this one forwards.
    assert(ff.real->pMethods->iVersion >= 3);
    // Main databases and rollback journals are counted; every other file gets -1 and only
    // forwards.
    ff.kind = flags & SQLITE_OPEN_MAIN_DB        ? int(File::Database)
              : flags & SQLITE_OPEN_MAIN_JOURNAL ? int(File::Journal)
                                                 : -1;
    ff.file.pMethods = &kMethods;
    return SQLITE_OK;
}

sqlite3_vfs g_vfs;

} // namespace

TDiskFaults::TDiskFaults()
{
    assert(!g_state);
    sqlite3_initialize();
    g_state = new State;
    g_state->base = sqlite3_vfs_find(nullptr);
    g_vfs = *g_state->base;
    // Each file opened through this VFS needs room for the FaultFile and, behind it, the base
    // VFS's file.
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_state->base->szOsFile;
    g_vfs.pNext = nullptr;
    g_vfs.zName = "rz-disk-faults";
    g_vfs.xOpen = xOpen;
    sqlite3_vfs_register(&g_vfs, 1);
}

TDiskFaults::~TDiskFaults()
{
    // The base becomes the default again before this one leaves the list, so later opens find it.
    sqlite3_vfs_register(g_state->base, 1);
    sqlite3_vfs_unregister(&g_vfs);
    delete g_state;
    g_state = nullptr;
}

void TDiskFaults::Arm(const Plan &plan)
{
    // Counting restarts before the plan is set, so nth counts from this call on.
    Count();
    g_state->plan = plan;
}

void TDiskFaults::Clear()
{
    g_state->cleared = true;
}

void TDiskFaults::Count()
{
    *g_state = State{g_state->base, std::nullopt, false, {0, 0}, {0, 0}, 0};
}

int TDiskFaults::Writes(File file) const
{
    return g_state->writes[int(file)];
}

int TDiskFaults::Syncs(File file) const
{
    return g_state->syncs[int(file)];
}

int TDiskFaults::Failed() const
{
    return g_state->failed;
}
