/*
 * Reads a budget exchange file, which is an SQLite database, into TBudgetFileContent and throws
 * TBudgetFileError at the first problem found. Read checks the file's size and opens it.
 * checkStructure then checks integrity, application id, version, each expected table and its row
 * limit before any row is loaded. readTable checks every value against its column's kind,
 * checkBudget checks that keys are unique and that parents exist, and readPictures caps the total
 * picture bytes and then decodes the pictures on several threads. Every DbError is turned into a
 * TBudgetFileError that carries a message.
 */
#include "BudgetFileReader.h"
#include "BudgetFileFormat.h"
#include "Database.h"
#include "DbError.h"
#include "UserPictures.h"
#include "shell/Money.h"
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>
#include <set>
#include <tuple>

namespace {

using F = TBudgetFileFormat;

// Every refusal goes through here; being noreturn lets callers such as scalar end a catch block
// without a return.
[[noreturn]] void refuse(const QString &why)
{
    throw TBudgetFileError(why);
}

QString where(const TExchangeTable &t, size_t row, const TExchangeColumn &c)
{
    // The row is shown 1-based, so index 0 reads as 第 1 行.
    return QStringLiteral("表 %1 第 %2 行的 %3 ").arg(QLatin1String(t.Name)).arg(row + 1).arg(QLatin1String(c.Name));
}

// Characters as SQLite counts them (code points), not UTF-16 units.
qsizetype characters(const QString &s)
{
    // A surrogate pair is two UTF-16 units but one code point, so one is subtracted per low
    // surrogate: an emoji followed by "a" has size 3 and counts as 2.
    qsizetype n = s.size();
    for (QChar c : s)
        if (c.isLowSurrogate())
            --n;
    return n;
}

// Only a value typed as qlonglong passes, so a double such as 3.0 or text such as "3" is not an
// integer here.
bool isInteger(const QVariant &v) { return v.typeId() == QMetaType::LongLong; }

void checkValue(const TExchangeTable &t, size_t row, const TExchangeColumn &c, const QVariant &v)
{
    const bool null = v.isNull() || !v.isValid();
    // NULL is allowed for every kind except Key and Class.
    if (null) {
        if (c.Kind == TExchangeKind::Key || c.Kind == TExchangeKind::Class)
            refuse(where(t, row, c) + QStringLiteral("是空值"));
        return;
    }
    const bool integer = isInteger(v);
    // n is 0 for a non-integer, but every branch tests integer before it uses n.
    const qint64 n = integer ? v.toLongLong() : 0;
    switch (c.Kind) {
    case TExchangeKind::Key:
    case TExchangeKind::Int:
        // Keys and Ints must fit an int, because intAt narrows them with static_cast; 2147483648
        // is refused.
        if (!integer || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            refuse(where(t, row, c) + QStringLiteral("不是 32 位整数"));
        return;
    case TExchangeKind::Text:
        if (v.typeId() != QMetaType::QString)
            refuse(where(t, row, c) + QStringLiteral("不是文字"));
        if (characters(v.toString()) > c.Width)
            refuse(where(t, row, c) + QStringLiteral("超过 %1 个字符").arg(c.Width));
        return;
    case TExchangeKind::Blob:
        if (v.typeId() != QMetaType::QByteArray)
            refuse(where(t, row, c) + QStringLiteral("不是图片数据"));
        return;
    case TExchangeKind::Qty:
        if (!integer || !Money::qtyInRange(Money::Qty::fromRaw(n)))
            refuse(where(t, row, c) + QStringLiteral("不是范围内的数量"));
        return;
    case TExchangeKind::Money:
        if (!integer || !Money::priceInRange(n))
            refuse(where(t, row, c) + QStringLiteral("不是范围内的金额"));
        return;
    case TExchangeKind::Discount:
        if (!integer || n < 0 || n > Money::kNoDiscount)
            refuse(where(t, row, c) + QStringLiteral("不是 0 到 1000 的折扣"));
        return;
    case TExchangeKind::Class:
        if (!integer || n < 1 || n > 4)
            refuse(where(t, row, c) + QStringLiteral("不是材料类别 1-4"));
        return;
    }
}

// The file's rows of one table (all, or those a condition picks), each value
// checked against its column.
std::vector<QVariantList> readTable(const Database &file, const TExchangeTable &t, const QString &condition = {})
{
    // condition is pasted right after the table name, so it must begin with a space. ORDER BY
    // rowid keeps the file's order, which decides which duplicate firstOfEach keeps.
    std::vector<QVariantList> rows;
    try {
        rows = file.query(QStringLiteral("SELECT %1 FROM main.\"%2\"%3 ORDER BY rowid")
                              .arg(t.ColumnList(), QLatin1String(t.Name), condition))
                   .takeRows();
    } catch (const DbError &e) {
        refuse(QStringLiteral("表 %1 无法读取：%2").arg(QLatin1String(t.Name), e.message()));
    }
    // The values are checked only after the whole table is read, column by column and row by row;
    // the first bad value refuses the file.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < t.Columns.size(); ++c)
            checkValue(t, r, t.Columns[c], rows[r][int(c)]);
    return rows;
}

qint64 scalar(const Database &file, const QString &sql)
{
    try {
        // Gives the first field of the first row as a 64-bit integer.
        return file.query(sql).field(0, 0).asInt64();
    } catch (const DbError &e) {
        refuse(QStringLiteral("文件无法读取：%1").arg(e.message()));
    }
}

void checkStructure(const Database &file)
{
    DbResult check;
    try {
        check = file.query(QStringLiteral("PRAGMA quick_check"));
    } catch (const DbError &e) {
        refuse(QStringLiteral("文件结构损坏：%1").arg(e.message()));
    }
    // quick_check gives a single "ok" row when the file is sound; otherwise only its first problem
    // row is reported.
    if (check.recordCount() != 1 || check.field(0, 0).asText() != QLatin1String("ok"))
        refuse(QStringLiteral("文件结构损坏：%1").arg(check.field(0, 0).asText()));
    // The application id and the version must match exactly, so an older or a newer file version
    // is refused as well.
    if (scalar(file, QStringLiteral("PRAGMA application_id")) != F::kApplicationId)
        refuse(QStringLiteral("不是预算文件"));
    const qint64 version = scalar(file, QStringLiteral("PRAGMA user_version"));
    if (version != F::kVersion)
        refuse(QStringLiteral("不支持的预算文件版本 %1").arg(version));
    for (const TExchangeTable &t : F::Tables()) {
        DbResult entry;
        try {
            // Looked up by name without regard to case, as SQLite matches table names. A view, an
            // index or a virtual table with the expected name counts as a missing table.
            entry = file.query(QStringLiteral("SELECT type, sql FROM main.sqlite_master WHERE name = ? COLLATE NOCASE"),
                               {QString::fromLatin1(t.Name)});
        } catch (const DbError &e) {
            refuse(QStringLiteral("文件无法读取：%1").arg(e.message()));
        }
        if (entry.recordCount() != 1 || entry.field(0, 0).asText() != QLatin1String("table")
            || entry.field(0, 1).asText().trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            refuse(QStringLiteral("缺少表 %1").arg(QLatin1String(t.Name)));
        // Rows are counted before any are loaded, so MaxRows limits what readTable later holds.
        const qint64 rows = scalar(file, QStringLiteral("SELECT count(*) FROM main.\"%1\"").arg(QLatin1String(t.Name)));
        if (rows > t.MaxRows)
            refuse(QStringLiteral("表 %1 超过 %2 行").arg(QLatin1String(t.Name)).arg(t.MaxRows));
    }
}

// Key and Int columns were already kept within int range by checkValue.
int intAt(const QVariantList &row, int column) { return static_cast<int>(row[column].toLongLong()); }

// Unique section, item and line keys; items name a section of the file and
// lines an item of it.
void checkBudget(const TBudgetFileContent &c)
{
    // The keys are column 1 for sections, columns 1-2 for items and columns 1-3 for lines.
    // Sections must be complete before items are checked, and items before lines.
    std::set<int> sections;
    for (const QVariantList &r : c.Sections)
        if (!sections.insert(intAt(r, 1)).second)
            refuse(QStringLiteral("分项工程 %1 重复").arg(intAt(r, 1)));
    std::set<std::pair<int, int>> items;
    for (const QVariantList &r : c.Items) {
        const std::pair<int, int> key{intAt(r, 1), intAt(r, 2)};
        if (!sections.count(key.first))
            refuse(QStringLiteral("项目 %1 所属的分项工程 %2 不在文件中").arg(key.second).arg(key.first));
        if (!items.insert(key).second)
            refuse(QStringLiteral("分项工程 %1 的项目 %2 重复").arg(key.first).arg(key.second));
    }
    std::set<std::tuple<int, int, int>> lines;
    for (const QVariantList &r : c.Lines) {
        const std::tuple<int, int, int> key{intAt(r, 1), intAt(r, 2), intAt(r, 3)};
        if (!items.count({intAt(r, 1), intAt(r, 2)}))
            refuse(QStringLiteral("材料 %1 所属的项目 %2 不在文件中").arg(intAt(r, 3)).arg(intAt(r, 2)));
        if (!lines.insert(key).second)
            refuse(QStringLiteral("项目 %1 的材料 %2 重复").arg(intAt(r, 2)).arg(intAt(r, 3)));
    }
}

// Keeps the first row of each picture id (column 1).
std::vector<QVariantList> firstOfEach(std::vector<QVariantList> rows)
{
    // Later rows with an id already seen are dropped without error; rows with ids 5, 7, 5 give the
    // first 5 and then 7.
    std::vector<QVariantList> out;
    std::set<int> seen;
    for (QVariantList &r : rows)
        if (seen.insert(intAt(r, 1)).second)
            out.push_back(std::move(r));
    return out;
}

void readPictures(const Database &file, TBudgetFileContent &c)
{
    // Only pictures named by a negative favourite id are read; any other TpZl row is ignored.
    const QString named = QStringLiteral(" WHERE TpID IN (SELECT KhTp FROM main.KhTp WHERE KhTp < 0)");
    // Full pictures and thumbnails of those rows are summed in SQL before any blob is loaded. CAST
    // AS BLOB makes length count bytes even when the stored value is text.
    const qint64 total = scalar(file, QStringLiteral("SELECT coalesce(sum(length(CAST(YsTp AS BLOB))), 0)"
                                                     " + coalesce(sum(length(CAST(SxTp AS BLOB))), 0) FROM main.TpZl")
                                          + named);
    if (total > F::kMaxPictureTotal)
        refuse(QStringLiteral("图片共超过 %1 字节").arg(F::kMaxPictureTotal));
    const TExchangeTable &t = F::table(F::TpZl);
    const int kind = t.IndexOf("TpLx"), full = t.IndexOf("YsTp"), thumb = t.IndexOf("SxTp");
    std::vector<QVariantList> rows = readTable(file, t, named);
    // Picture ids (column 0) must be unique among the rows read.
    for (const QVariantList &row : rows)
        if (c.Pictures.contains(intAt(row, 0)))
            refuse(QStringLiteral("图片 %1 重复").arg(intAt(row, 0)));
        else
            c.Pictures.insert(intAt(row, 0), row);
    // Decoding is most of an import's work: the pictures are checked side by
    // side, each on its own.
    const size_t checks = rows.size() * 2;
    std::vector<QString> why(checks);
    // The atomic counter hands each index to exactly one thread, so each slot of why has one
    // writer; the joins come before any slot is read.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < checks; i = next++) {
            const QVariantList &row = rows[i / 2];
            try {
                // An empty text means the picture passed; any exception counts as undecodable.
                why[i] = TUserPictures::CheckPicture(row[i % 2 ? thumb : full].toByteArray(), intAt(row, kind));
            } catch (...) {
                why[i] = QStringLiteral("图片无法解码");
            }
        }
    };
    std::vector<std::thread> threads;
    // hardware_concurrency may report 0, hence the max with 1. Counting the calling thread, at
    // most 4 threads run, so 8 cores give 3 helpers, and there are never more helpers than checks.
    const size_t helpers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 4) - 1;
    for (size_t i = 0; i < std::min(helpers, checks); ++i)
        threads.emplace_back(worker);
    // The calling thread takes indexes too, so with no helpers every check still runs here.
    worker();
    for (std::thread &th : threads)
        th.join();
    // Failures are reported in index order, so the refusal does not depend on which thread
    // finished first.
    for (size_t i = 0; i < checks; ++i)
        if (!why[i].isEmpty())
            refuse(QStringLiteral("图片 %1 的 %2：%3")
                       .arg(intAt(rows[i / 2], 0))
                       .arg(QLatin1String(t.Columns[i % 2 ? thumb : full].Name), why[i]));
    // Only negative favourite ids need a picture in the file.
    for (const QVariantList &f : c.Favourites)
        if (intAt(f, 1) < 0 && !c.Pictures.contains(intAt(f, 1)))
            refuse(QStringLiteral("收藏的图片 %1 不在文件中").arg(intAt(f, 1)));
}

} // namespace

TBudgetFileContent TBudgetFileReader::Read(const QString &fileName)
{
    const QFileInfo info(fileName);
    // Size is checked before the file is opened as a database.
    if (!info.isFile())
        refuse(QStringLiteral("文件不存在"));
    if (info.size() > F::kMaxFileBytes)
        refuse(QStringLiteral("文件超过 %1 字节").arg(F::kMaxFileBytes));
    Database file;
    try {
        file.openUntrusted(fileName, static_cast<int>(TUserPictures::kMaxBytes + 1024));
    } catch (const DbError &e) {
        refuse(QStringLiteral("不是数据库文件：%1").arg(e.message()));
    }
    checkStructure(file);

    TBudgetFileContent c;
    // Both tables keep the first row per picture id (column 1).
    c.Favourites = firstOfEach(readTable(file, F::table(F::KhTp)));
    c.Highlights = firstOfEach(readTable(file, F::table(F::KhLdTp)));
    // A highlight must not name a negative id, since those are the file's own pictures.
    for (const QVariantList &h : c.Highlights)
        if (intAt(h, 1) < 0)
            refuse(QStringLiteral("亮点收藏 %1 是用户图片").arg(intAt(h, 1)));
    c.Sections = readTable(file, F::table(F::KhYsFxGc));
    c.Items = readTable(file, F::table(F::KhYsXm));
    c.Lines = readTable(file, F::table(F::KhYsXmCl));
    // Runs after all three tables are read, because it cross-checks them; readPictures then needs
    // Favourites.
    checkBudget(c);
    readPictures(file, c);
    return c;
}
