#pragma once
#include <QString>

class Database;

// A plain file attached to a connection under a schema name for a scope
// (ATTACH DATABASE ... KEY ''), outside any transaction. detach() ends it and
// throws DbError when the connection keeps the file; a scope left without it
// (an error on the way) detaches quietly, as that error is what is reported.
// A file still attached under the name (a DETACH that failed) is detached
// before the name is used again, so a failure never blocks the next transfer.
class AttachedDatabase
{
public:
    // The schema name is the program's own, never from data.
    AttachedDatabase(const Database &db, const QString &fileName, const QString &schema);
    ~AttachedDatabase();
    AttachedDatabase(const AttachedDatabase &) = delete;
    AttachedDatabase &operator=(const AttachedDatabase &) = delete;

    void detach();

private:
    const Database &m_db;
    QString m_fileName;
    QString m_schema;
    bool m_attached = false;
};
