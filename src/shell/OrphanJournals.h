#pragma once
#include <QString>

// What a crash leaves beside a library: its rollback journal (or a write-ahead
// log and its index) belongs to that library alone. Once the library is gone
// (the user deleted or renamed it) SQLite would still roll the journal back
// into whatever file next takes the name, and so spoil a new library. Before a
// library is put in place, the journals beside its name are moved aside under
// names SQLite never reads (kept for a library that was only renamed) and the
// move is made durable.
class TOrphanJournals
{
public:
    struct Outcome
    {
        QString notice;  // what was moved, for the user; empty when nothing was there
        QString failure; // why a journal could not be moved; then no library may be put
    };
    // `library` must not exist (nothing may be put there meanwhile).
    static Outcome SetAside(const QString &library);
};
