#include "JournalVfs.h"
#include <sqlite3.h>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// Gathered bytes go on once there are this many. With the write that brings
// them there a buffer holds under twice this, below the 128 KiB the unix VFS
// takes in one write.
constexpr size_t kGather = 64 * 1024;
constexpr size_t kCapacity = 2 * kGather;

sqlite3_vfs *g_base = nullptr; // the default VFS, under ours

// A journal's gathered writes, in a buffer of fixed size: nothing is
// allocated (nor thrown) once the journal is open.
struct Pending
{
    char bytes[kCapacity];
    size_t size = 0;
    sqlite3_int64 offset = 0; // where bytes[0] goes
};

// SQLite gives a file szOsFile bytes and knows only `file`; the default VFS's
// own file follows this header.
struct JournalFile
{
    sqlite3_file file;
    sqlite3_file *real;
    Pending *pending;
};

JournalFile &journal(sqlite3_file *f)
{
    return *reinterpret_cast<JournalFile *>(f);
}

sqlite3_file *real(sqlite3_file *f)
{
    return journal(f).real;
}

int flush(sqlite3_file *f)
{
    Pending &p = *journal(f).pending;
    if (p.size == 0)
        return SQLITE_OK;
    const int rc = real(f)->pMethods->xWrite(real(f), p.bytes, static_cast<int>(p.size), p.offset);
    p.size = 0;
    return rc;
}

int xWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    Pending &p = *journal(f).pending;
    // Only a small write that continues the gathered ones joins them.
    const bool large = static_cast<size_t>(amount) >= kGather;
    if (p.size > 0 && (large || offset != p.offset + static_cast<sqlite3_int64>(p.size)))
        if (const int rc = flush(f); rc != SQLITE_OK)
            return rc;
    if (large)
        return real(f)->pMethods->xWrite(real(f), data, amount, offset);
    if (p.size == 0)
        p.offset = offset;
    std::memcpy(p.bytes + p.size, data, static_cast<size_t>(amount));
    p.size += static_cast<size_t>(amount);
    return p.size >= kGather ? flush(f) : SQLITE_OK;
}

int xClose(sqlite3_file *f)
{
    const int rc = flush(f);
    const int closed = real(f)->pMethods->xClose(real(f));
    delete journal(f).pending;
    return rc != SQLITE_OK ? rc : closed;
}

int xRead(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset)
{
    const int rc = flush(f);
    return rc != SQLITE_OK ? rc : real(f)->pMethods->xRead(real(f), data, amount, offset);
}

int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    const int rc = flush(f);
    return rc != SQLITE_OK ? rc : real(f)->pMethods->xTruncate(real(f), size);
}

int xSync(sqlite3_file *f, int flags)
{
    const int rc = flush(f);
    return rc != SQLITE_OK ? rc : real(f)->pMethods->xSync(real(f), flags);
}

int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    const int rc = flush(f);
    return rc != SQLITE_OK ? rc : real(f)->pMethods->xFileSize(real(f), size);
}

int xFileControl(sqlite3_file *f, int op, void *arg)
{
    const int rc = flush(f);
    return rc != SQLITE_OK ? rc : real(f)->pMethods->xFileControl(real(f), op, arg);
}

int xLock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}

int xUnlock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}

int xCheckReservedLock(sqlite3_file *f, int *reserved)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), reserved);
}

int xSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}

int xDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1: a journal is neither mapped nor shared.
const sqlite3_io_methods kJournalMethods = {
    1,         xClose,       xRead,
    xWrite,    xTruncate,    xSync,
    xFileSize, xLock,        xUnlock,
    xCheckReservedLock,      xFileControl,
    xSectorSize,             xDeviceCharacteristics,
    nullptr,   nullptr,      nullptr, nullptr, nullptr, nullptr,
};

int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    // Every other file is the default VFS's own, in the same space.
    if (!(flags & SQLITE_OPEN_MAIN_JOURNAL))
        return g_base->xOpen(g_base, name, f, flags, outFlags);
    JournalFile &j = journal(f);
    j.file.pMethods = nullptr;
    j.real = reinterpret_cast<sqlite3_file *>(&j + 1);
    j.real->pMethods = nullptr;
    int rc = g_base->xOpen(g_base, name, j.real, flags, outFlags);
    if (rc == SQLITE_OK) {
        j.pending = new (std::nothrow) Pending;
        if (!j.pending)
            rc = SQLITE_NOMEM;
    }
    if (rc != SQLITE_OK) {
        if (j.real->pMethods)
            j.real->pMethods->xClose(j.real);
        return rc;
    }
    j.file.pMethods = &kJournalMethods;
    return SQLITE_OK;
}

} // namespace

const char *JournalVfs::Name()
{
    static constexpr const char *kName = "rz-journal";
    static sqlite3_vfs vfs;
    static std::once_flag once;
    std::call_once(once, [] {
        g_base = sqlite3_vfs_find(nullptr);
        // The default VFS's methods for everything but opening files; they
        // read only its settings, copied here.
        vfs = *g_base;
        vfs.szOsFile = static_cast<int>(sizeof(JournalFile)) + g_base->szOsFile;
        vfs.pNext = nullptr;
        vfs.zName = kName;
        vfs.xOpen = xOpen;
        sqlite3_vfs_register(&vfs, 0);
    });
    return kName;
}
