#pragma once

// The files of our connections, through the default VFS, except that a
// rollback journal's writes are gathered in memory and handed on in large
// blocks. SQLite journals a page in three small writes, and a wide change (a
// price in every item) journals hundreds of pages: a system call for each
// small write took a sixth of such a change's time.
// Gathered writes reach the file before anything else touches it (a sync, a
// read, its size, a truncation, closing it), so the file holds the same bytes
// at every sync and SQLite's guarantees after a crash are unchanged. That
// holds while the connections keep `synchronous` on (SQLite's default): with
// it off, the database file could be written before its journal.
class JournalVfs
{
public:
    // The VFS's name for sqlite3_open_v2; registers it on first use.
    static const char *Name();
};
