/*
 * Runs statements on the shared connection; each one first clears the previous result, so only
 * open leaves rows to read.
 */
#include "DbQuery.h"

const DbResult &DbQuery::open(const QString &sql, const DbParams &params)
{
    close();
    m_result = m_db->query(sql, params);
    m_active = true;
    return m_result;
}

int DbQuery::exec(const QString &sql, const DbParams &params)
{
    close();
    return m_db->exec(sql, params);
}

qint64 DbQuery::insert(const QString &sql, const DbParams &params)
{
    close();
    return m_db->insert(sql, params);
}
