/*
 * Gives SQLite a Chinese-locale collation. The callback is registered with SQLITE_UTF8, so it
 * receives UTF-8 bytes, turns both operands into QString and passes them to compare, which settles
 * the locale's ties by code point.
 */
#include "PinyinCollation.h"
#include <QCollator>
#include <QLocale>
#include <QString>
#include <sqlite3.h>

namespace {

const QCollator &collator()
{
    // QCollator is not safe to share between threads; one per thread is cheap.
    thread_local const QCollator c(QLocale(QLocale::Chinese, QLocale::China));
    return c;
}

int collate(void *, int lenA, const void *a, int lenB, const void *b)
{
    const QString sa = QString::fromUtf8(static_cast<const char *>(a), lenA);
    const QString sb = QString::fromUtf8(static_cast<const char *>(b), lenB);
    return TPinyinCollation::compare(sa, sb);
}

} // namespace

int TPinyinCollation::compare(QStringView a, QStringView b)
{
    const int r = collator().compare(a, b);
    if (r != 0)
        return r;
    // Tie-break on UTF-16 code units, so two texts compare equal only when they are identical, and
    // sorts stay stable.
    return a.compare(b);
}

int TPinyinCollation::install(sqlite3 *db)
{
    return sqlite3_create_collation_v2(db, kName, SQLITE_UTF8, nullptr, &collate, nullptr);
}
