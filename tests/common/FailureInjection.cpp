/*
 * Creates, for each chosen table and write kind, a temporary BEFORE trigger that bumps a shared
 * row counter and aborts the statement once the counter reaches nthRow; the destructor drops those
 * triggers.
 */
#include "FailureInjection.h"
#include "Database.h"

TFailureInjection::TFailureInjection(const Database &db, const QStringList &tables, int nthRow, int ops) : m_db(db)
{
    // One counter row, reset to 0 by each new object, is shared by all the triggers, so rows are
    // counted across tables and kinds together.
    db.execScript(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS rz_write_count (n INTEGER);"
                                 "DELETE FROM rz_write_count; INSERT INTO rz_write_count VALUES (0);"));
    const struct { int op; const char *verb; } verbs[] = {{Insert, "INSERT"}, {Update, "UPDATE"}, {Delete, "DELETE"}};
    for (const QString &table : tables) {
        for (const auto &v : verbs) {
            if (!(ops & v.op))
                continue;
            // Names come from the test, never from data.
            const QString trigger = QStringLiteral("rz_fail_%1_%2").arg(table, QLatin1String(v.verb));
            // With nthRow = 3 the first two rows pass and the third aborts; the >= test makes
            // later writes abort too.
            db.execScript(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON main.%3 BEGIN"
                                         " UPDATE rz_write_count SET n = n + 1;"
                                         " SELECT RAISE(ABORT, '%4') WHERE (SELECT n FROM rz_write_count) >= %5;"
                                         " END;")
                              .arg(trigger, QLatin1String(v.verb), table, QLatin1String(kMessage))
                              .arg(nthRow));
            m_triggers << trigger;
        }
    }
}

TFailureInjection::~TFailureInjection()
{
    for (const QString &trigger : m_triggers)
        m_db.execScript(QStringLiteral("DROP TRIGGER IF EXISTS %1;").arg(trigger));
}
