#pragma once
#include <QStringView>

struct sqlite3;

// Chinese names in pinyin order, as the original database sorted them. Registered
// on a connection as the collation PINYIN; the name columns of the schema use it,
// so "order by ClMc" sorts by pinyin without further words.
class TPinyinCollation
{
public:
    static constexpr const char *kName = "PINYIN";

    // <0, 0 or >0. Texts that the language rules call equal are ordered by their
    // code points, so only identical texts compare equal.
    static int compare(QStringView a, QStringView b);
    // Returns SQLite's result code.
    static int install(sqlite3 *db);
};
