#pragma once
#include <QString>
#include <QStringList>

class Database;

// Makes writes fail from inside the database, as a full disk or a refused row
// would: temporary triggers count the rows written (inserted, updated or
// deleted) to the chosen tables and abort the statement that writes the nth
// one, with RAISE(ABORT). The triggers go when the object does.
class TFailureInjection
{
public:
    enum Ops { Insert = 1, Update = 2, Delete = 4, AnyWrite = 7 };
    static constexpr const char *kMessage = "injected failure";

    TFailureInjection(const Database &db, const QStringList &tables, int nthRow, int ops = AnyWrite);
    ~TFailureInjection();
    TFailureInjection(const TFailureInjection &) = delete;
    TFailureInjection &operator=(const TFailureInjection &) = delete;

private:
    const Database &m_db;
    QStringList m_triggers;
};
