#include "BudgetFileReader.h"
#include "BudgetFileFormat.h"
#include "CleanBudgetFile.h"
#include "Database.h"
#include "DbError.h"
#include "UserPictures.h"
#include "Money.h"
#include <QFileInfo>
#include <QtNumeric>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <shared_mutex>
#include <optional>
#include <thread>
#include <set>
#include <tuple>
#include <unordered_map>

namespace {

using F = TBudgetFileFormat;

[[noreturn]] void refuse(const QString &why)
{
    throw TBudgetFileError(why);
}

QString where(const TExchangeTable &t, size_t row, const TExchangeColumn &c)
{
    return QStringLiteral("表 %1 第 %2 行的 %3 ").arg(QLatin1String(t.Name)).arg(row + 1).arg(QLatin1String(c.Name));
}

// Characters as SQLite counts them (code points), not UTF-16 units.
qsizetype characters(const QString &s)
{
    qsizetype n = s.size();
    for (QChar c : s)
        if (c.isLowSurrogate())
            --n;
    return n;
}

bool isInteger(const QVariant &v) { return v.typeId() == QMetaType::LongLong; }

void checkValue(const TExchangeTable &t, size_t row, const TExchangeColumn &c, const QVariant &v)
{
    const bool null = v.isNull() || !v.isValid();
    if (null) {
        // The export writes a number wherever a value is priced or counted.
        if (c.Kind != TExchangeKind::Int && c.Kind != TExchangeKind::Text && c.Kind != TExchangeKind::Blob)
            refuse(where(t, row, c) + QStringLiteral("是空值"));
        return;
    }
    const bool integer = isInteger(v);
    const qint64 n = integer ? v.toLongLong() : 0;
    switch (c.Kind) {
    case TExchangeKind::Key:
    case TExchangeKind::Int:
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
        if (!integer)
            refuse(where(t, row, c) + QStringLiteral("不是数量"));
        if (const QString fault = Money::rangeFault(std::nullopt, std::nullopt, Money::Qty::fromRaw(n));
            !fault.isEmpty())
            refuse(where(t, row, c) + QStringLiteral("超出范围：") + fault);
        return;
    case TExchangeKind::Money:
        if (!integer)
            refuse(where(t, row, c) + QStringLiteral("不是金额"));
        if (const QString fault = Money::rangeFault(n); !fault.isEmpty())
            refuse(where(t, row, c) + QStringLiteral("超出范围：") + fault);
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

// Checks each value of rows read from table t, the first being row `first`.
void checkRows(const TExchangeTable &t, const std::vector<QVariantList> &rows, qint64 first = 0)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < t.Columns.size(); ++c)
            checkValue(t, static_cast<size_t>(first) + r, t.Columns[c], rows[r][int(c)]);
}

std::vector<QVariantList> queryRows(const Database &file, const TExchangeTable &t, const QString &sql,
                                    const DbParams &params = {})
{
    try {
        return file.query(sql, params).takeRows();
    } catch (const DbError &e) {
        refuse(QStringLiteral("表 %1 无法读取：%2").arg(QLatin1String(t.Name), e.message()));
    }
}

// The file's rows of one table (all, or those a condition picks), each value
// checked against its column.
std::vector<QVariantList> readTable(const Database &file, const TExchangeTable &t, const QString &condition = {})
{
    std::vector<QVariantList> rows = queryRows(
        file, t,
        QStringLiteral("SELECT %1 FROM main.\"%2\"%3 ORDER BY rowid").arg(t.ColumnList(), QLatin1String(t.Name), condition));
    checkRows(t, rows);
    return rows;
}

qint64 scalar(const Database &file, const QString &sql)
{
    try {
        return file.query(sql).field(0, 0).asInt64();
    } catch (const DbError &e) {
        refuse(QStringLiteral("文件无法读取：%1").arg(e.message()));
    }
}

// Returns how many lines the file holds. The file is the reader program's
// clean copy, with exactly the six tables and well-formed pages.
qint64 checkStructure(const Database &file)
{
    qint64 lines = 0;
    if (scalar(file, QStringLiteral("PRAGMA application_id")) != F::kApplicationId)
        refuse(QStringLiteral("不是预算文件"));
    const qint64 version = scalar(file, QStringLiteral("PRAGMA user_version"));
    if (version != F::kVersion)
        refuse(QStringLiteral("不支持的预算文件版本 %1").arg(version));
    for (const TExchangeTable &t : F::Tables()) {
        const qint64 rows = scalar(file, QStringLiteral("SELECT count(*) FROM main.\"%1\"").arg(QLatin1String(t.Name)));
        if (rows > t.MaxRows)
            refuse(QStringLiteral("表 %1 超过 %2 行").arg(QLatin1String(t.Name)).arg(t.MaxRows));
        if (&t == &F::table(F::KhYsXmCl))
            lines = rows;
    }
    return lines;
}

int intAt(const QVariantList &row, int column) { return static_cast<int>(row[column].toLongLong()); }

// A section's item: (FxID, XmID) in one number, with the item's quantity.
using ItemKeys = std::unordered_map<quint64, Money::Qty>;
quint64 itemKey(int fxId, int xmId)
{
    return (quint64(quint32(fxId)) << 32) | quint32(xmId);
}
using LineKeys = std::set<std::tuple<int, int, int>>;

// Unique section and item keys; items name a section of the file.
ItemKeys checkSectionsAndItems(const TBudgetFileContent &c)
{
    std::set<int> sections;
    for (const QVariantList &r : c.Sections)
        if (!sections.insert(intAt(r, 1)).second)
            refuse(QStringLiteral("分项工程 %1 重复").arg(intAt(r, 1)));
    ItemKeys items;
    const int quantity = F::table(F::KhYsXm).IndexOf("XmGcl");
    for (const QVariantList &r : c.Items) {
        if (!sections.count(intAt(r, 1)))
            refuse(QStringLiteral("项目 %1 所属的分项工程 %2 不在文件中").arg(intAt(r, 2)).arg(intAt(r, 1)));
        if (!items.emplace(itemKey(intAt(r, 1), intAt(r, 2)), Money::Qty::fromRaw(r[quantity].toLongLong())).second)
            refuse(QStringLiteral("分项工程 %1 的项目 %2 重复").arg(intAt(r, 1)).arg(intAt(r, 2)));
    }
    return items;
}

// Unique line keys, among these lines and those seen before.
void checkLineKeys(const std::vector<QVariantList> &rows, LineKeys &seen)
{
    for (const QVariantList &r : rows)
        if (!seen.insert({intAt(r, 1), intAt(r, 2), intAt(r, 3)}).second)
            refuse(QStringLiteral("项目 %1 的材料 %2 重复").arg(intAt(r, 2)).arg(intAt(r, 3)));
}

// Lines name an item of the file, and their amounts times its quantity stay in range.
void checkLineItems(const std::vector<QVariantList> &rows, const ItemKeys &items)
{
    const int amount = F::table(F::KhYsXmCl).IndexOf("ClSl");
    for (const QVariantList &r : rows) {
        const auto item = items.find(itemKey(intAt(r, 1), intAt(r, 2)));
        if (item == items.end())
            refuse(QStringLiteral("材料 %1 所属的项目 %2 不在文件中").arg(intAt(r, 3)).arg(intAt(r, 2)));
        if (const QString fault = Money::rangeFault(std::nullopt, Money::Qty::fromRaw(r[amount].toLongLong()), item->second);
            !fault.isEmpty())
            refuse(QStringLiteral("项目 %1 的材料 %2 超出范围：%3").arg(intAt(r, 2)).arg(intAt(r, 3)).arg(fault));
    }
}

// Keeps the first row of each picture id (column 1).
std::vector<QVariantList> firstOfEach(std::vector<QVariantList> rows)
{
    std::vector<QVariantList> out;
    std::set<int> seen;
    for (QVariantList &r : rows)
        if (seen.insert(intAt(r, 1)).second)
            out.push_back(std::move(r));
    return out;
}

// The file's own pictures: read, then decoded to check them on worker threads
// while the caller reads the budget rows (decoding is the larger part of an
// import's reading). What their headers declare is held to the file's size
// before any is decoded, and a check whose decoding needs more memory than
// kLargeCheckBytes runs alone. finish() waits and refuses what failed; leaving
// without it (a refusal elsewhere) still waits for the workers.
class PictureChecks
{
public:
    PictureChecks(const Database &file, qint64 fileBytes, TBudgetFileContent &c) : m_t(F::table(F::TpZl))
    {
        const QString named = QStringLiteral(" WHERE TpID IN (SELECT KhTp FROM main.KhTp WHERE KhTp < 0)");
        // A blob's length comes from its header, unread; other values count in bytes.
        const QString bytes = QStringLiteral("coalesce(sum(CASE WHEN typeof(%1) = 'blob' THEN length(%1)"
                                             " ELSE length(CAST(%1 AS BLOB)) END), 0)");
        const qint64 total = scalar(file, QStringLiteral("SELECT %1 + %2 FROM main.TpZl")
                                              .arg(bytes.arg(QLatin1String("YsTp")), bytes.arg(QLatin1String("SxTp")))
                                              + named);
        if (total > F::kMaxPictureTotal)
            refuse(QStringLiteral("图片共超过 %1 字节").arg(F::kMaxPictureTotal));
        m_rows = readTable(file, m_t, named);
        for (const QVariantList &row : m_rows)
            if (c.Pictures.contains(intAt(row, 0)))
                refuse(QStringLiteral("图片 %1 重复").arg(intAt(row, 0)));
            else
                c.Pictures.insert(intAt(row, 0), row);
        m_why.resize(m_rows.size() * 2);
        checkDemands(fileBytes);
        const size_t workers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 4);
        for (size_t i = 0; i < std::min(workers, m_why.size()); ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~PictureChecks() { join(); }
    PictureChecks(const PictureChecks &) = delete;
    PictureChecks &operator=(const PictureChecks &) = delete;

    size_t count() const { return m_why.size(); }
    size_t done() const { return m_done; }

    // Waits for every check, calling `waiting` between waits.
    void finish(const std::function<void()> &waiting)
    {
        if (waiting) {
            std::unique_lock lock(m_mutex);
            while (!m_changed.wait_for(lock, std::chrono::milliseconds(TBudgetFileReader::kWaitingMs),
                                       [this] { return m_done == m_why.size(); })) {
                lock.unlock();
                waiting();
                lock.lock();
            }
        }
        join();
        for (size_t i = 0; i < m_why.size(); ++i)
            if (!m_why[i].isEmpty())
                refuse(QStringLiteral("图片 %1 的 %2：%3")
                           .arg(intAt(m_rows[i / 2], 0))
                           .arg(QLatin1String(m_t.Columns[column(i)].Name), m_why[i]));
    }

private:
    // Check i is the full picture (even) or the thumbnail (odd) of row i / 2.
    int column(size_t i) const { return m_t.IndexOf(i % 2 ? "SxTp" : "YsTp"); }
    QByteArray bytesOf(size_t i) const { return m_rows[i / 2][column(i)].toByteArray(); }
    int kindOf(size_t i) const { return intAt(m_rows[i / 2], m_t.IndexOf("TpLx")); }

    // The work the pictures declare, from their headers: the pixels of all of
    // them within what the file's size allows, and each check's memory. Each
    // picture's demand is capped; the sum stops at the largest number rather
    // than wrap.
    void checkDemands(qint64 fileBytes)
    {
        qint64 pixels = 0;
        m_memory.resize(m_why.size());
        for (size_t i = 0; i < m_why.size(); ++i) {
            const TUserPictures::Demand demand = TUserPictures::CheckDemand(bytesOf(i), kindOf(i));
            if (qAddOverflow(pixels, demand.pixels, &pixels))
                pixels = std::numeric_limits<qint64>::max();
            m_memory[i] = demand.memory;
        }
        const qint64 allowed = F::MaxPicturePixels(fileBytes);
        if (pixels > allowed)
            refuse(QStringLiteral("图片共声明 %1 像素，超过 %2 字节的文件所容许的 %3 像素")
                       .arg(pixels)
                       .arg(fileBytes)
                       .arg(allowed));
    }

    void work()
    {
        for (size_t i = m_next++; i < m_why.size(); i = m_next++) {
            try {
                // Checks of small pictures share the machine; a large one has it alone.
                std::shared_lock small(m_large, std::defer_lock);
                std::unique_lock large(m_large, std::defer_lock);
                if (m_memory[i] > TUserPictures::kLargeCheckBytes)
                    large.lock();
                else
                    small.lock();
                m_why[i] = TUserPictures::CheckPicture(bytesOf(i), kindOf(i));
            } catch (...) {
                m_why[i] = QStringLiteral("图片无法解码");
            }
            const std::lock_guard lock(m_mutex);
            ++m_done;
            m_changed.notify_all();
        }
    }

    void join()
    {
        for (std::thread &th : m_threads)
            th.join();
        m_threads.clear();
    }

    const TExchangeTable &m_t;
    std::vector<QVariantList> m_rows;
    std::vector<QString> m_why;
    std::vector<qint64> m_memory; // each check's, by its picture's header
    std::shared_mutex m_large;
    std::atomic<size_t> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<size_t> m_done{0};
    std::vector<std::thread> m_threads;
};

// The lines, read, their values checked and their keys found unique on a worker
// thread with a connection of its own from the moment the file's structure is
// checked, a part at a time, while the reader goes on with the other tables and
// its caller writes the parts already read.
class LinesAhead
{
public:
    explicit LinesAhead(const QString &fileName) : m_fileName(fileName), m_worker([this] { work(); }) {}
    ~LinesAhead()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_worker.join();
    }
    LinesAhead(const LinesAhead &) = delete;
    LinesAhead &operator=(const LinesAhead &) = delete;

    // The next part in file order; none once all are read. Throws what
    // stopped the reading.
    std::vector<QVariantList> Next(const std::function<void()> &waiting)
    {
        std::unique_lock lock(m_mutex);
        const auto ready = [this] { return !m_parts.empty() || m_done; };
        while (!m_changed.wait_for(lock, std::chrono::milliseconds(TBudgetFileReader::kWaitingMs), ready))
            if (waiting) {
                lock.unlock();
                waiting();
                lock.lock();
            }
        if (!m_parts.empty()) {
            std::vector<QVariantList> part = std::move(m_parts.front());
            m_parts.pop_front();
            m_changed.notify_all();
            return part;
        }
        if (m_failure)
            std::rethrow_exception(m_failure);
        return {};
    }

private:
    static constexpr int kPart = 1000;
    static constexpr size_t kPartsAhead = 64; // bounds what waits in memory

    void work()
    {
        try {
            Database file;
            try {
                file.openUntrusted(m_fileName, static_cast<int>(TUserPictures::kMaxBytes + 1024));
            } catch (const DbError &e) {
                refuse(QStringLiteral("不是数据库文件：%1").arg(e.message()));
            }
            const TExchangeTable &t = F::table(F::KhYsXmCl);
            qint64 read = 0, lastRowid = 0;
            LineKeys keys;
            for (;;) {
                {
                    std::unique_lock lock(m_mutex);
                    m_changed.wait(lock, [this] { return m_stop || m_parts.size() < kPartsAhead; });
                    if (m_stop)
                        break;
                }
                // The row id comes last and goes again once the part is read.
                std::vector<QVariantList> part = queryRows(
                    file, t,
                    QStringLiteral("SELECT %1, rowid FROM main.KhYsXmCl%2 ORDER BY rowid LIMIT ?")
                        .arg(t.ColumnList(), read == 0 ? QString() : QStringLiteral(" WHERE rowid > ?")),
                    read == 0 ? DbParams{kPart} : DbParams{lastRowid, kPart});
                if (part.empty())
                    break;
                lastRowid = part.back().last().toLongLong();
                for (QVariantList &r : part)
                    r.removeLast();
                checkRows(t, part, read);
                checkLineKeys(part, keys);
                read += static_cast<qint64>(part.size());
                // Counted before on the other connection; the file may have grown since.
                if (read > t.MaxRows)
                    refuse(QStringLiteral("表 %1 超过 %2 行").arg(QLatin1String(t.Name)).arg(t.MaxRows));
                const std::lock_guard lock(m_mutex);
                m_parts.push_back(std::move(part));
                m_changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
    }

    const QString m_fileName;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<QVariantList>> m_parts;
    std::exception_ptr m_failure;
    bool m_done = false;
    bool m_stop = false;
    std::thread m_worker; // last: starts once the rest is ready
};

// A file another program still writes in WAL mode has its last commits in
// "FILE-wal" (beside the file as named, or as its links resolve); read alone,
// the file would come without them.
void refuseWhileWritten(const QString &fileName)
{
    const QFileInfo info(fileName);
    for (const QString &name : {info.absoluteFilePath(), info.canonicalFilePath()})
        if (!name.isEmpty() && QFileInfo(name + QStringLiteral("-wal")).size() > 0)
            throw TBudgetFileInUse(QStringLiteral("预算文件还在被别的程序写入：它的最后修改还在旁边的“%1”文件里。"
                                                  "请在那个程序里关闭这个文件后再导入！")
                                       .arg(QFileInfo(name).fileName() + QStringLiteral("-wal")));
}

} // namespace

struct TBudgetFileReader::Private
{
    std::optional<TCleanBudgetFile> clean; // first: it outlives every reading of it
    Database file;
    TBudgetFileContent content;
    std::optional<PictureChecks> pictures;
    std::optional<LinesAhead> lines;
    ItemKeys items;
    qint64 lineCount = 0;
    std::function<void()> waiting;
};

TBudgetFileReader::TBudgetFileReader(const QString &fileName) : d(std::make_unique<Private>())
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        refuse(QStringLiteral("文件不存在"));
    if (info.size() > F::kMaxFileBytes)
        refuse(QStringLiteral("文件超过 %1 字节").arg(F::kMaxFileBytes));
    refuseWhileWritten(fileName);
    // From here on only our clean copy is read; a log that came while it was
    // made may hold commits it lacks.
    const QString clean = d->clean.emplace(fileName).FileName();
    refuseWhileWritten(fileName);
    Database &file = d->file;
    try {
        file.openUntrusted(clean, static_cast<int>(TUserPictures::kMaxBytes + 1024));
    } catch (const DbError &e) {
        refuse(QStringLiteral("不是数据库文件：%1").arg(e.message()));
    }
    d->lineCount = checkStructure(file);
    d->lines.emplace(clean);

    TBudgetFileContent &c = d->content;
    c.Favourites = firstOfEach(readTable(file, F::table(F::KhTp)));
    c.Highlights = firstOfEach(readTable(file, F::table(F::KhLdTp)));
    for (const QVariantList &h : c.Highlights)
        if (intAt(h, 1) < 0)
            refuse(QStringLiteral("亮点收藏 %1 是用户图片").arg(intAt(h, 1)));
    d->pictures.emplace(file, info.size(), c);
    for (const QVariantList &f : c.Favourites)
        if (intAt(f, 1) < 0 && !c.Pictures.contains(intAt(f, 1)))
            refuse(QStringLiteral("收藏的图片 %1 不在文件中").arg(intAt(f, 1)));
    c.Sections = readTable(file, F::table(F::KhYsFxGc));
    c.Items = readTable(file, F::table(F::KhYsXm));
    d->items = checkSectionsAndItems(c);
}

TBudgetFileReader::~TBudgetFileReader() = default;

TBudgetFileContent &TBudgetFileReader::Content()
{
    return d->content;
}

qint64 TBudgetFileReader::LineCount() const
{
    return d->lineCount;
}

qint64 TBudgetFileReader::PicturesToCheck() const
{
    return qint64(d->pictures->count());
}

qint64 TBudgetFileReader::PicturesChecked() const
{
    return qint64(d->pictures->done());
}

void TBudgetFileReader::SetWaiting(std::function<void()> waiting)
{
    d->waiting = std::move(waiting);
}

std::vector<QVariantList> TBudgetFileReader::NextLines()
{
    std::vector<QVariantList> part = d->lines->Next(d->waiting);
    checkLineItems(part, d->items);
    return part;
}

void TBudgetFileReader::Finish()
{
    d->pictures->finish(d->waiting);
}

QString TBudgetFileReader::CleanFileName() const
{
    return d->clean->FileName();
}

TBudgetFileContent TBudgetFileReader::Read(const QString &fileName)
{
    TBudgetFileReader reader(fileName);
    std::vector<QVariantList> &lines = reader.Content().Lines;
    for (std::vector<QVariantList> part; !(part = reader.NextLines()).empty();)
        lines.insert(lines.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    reader.Finish();
    return std::move(reader.Content());
}
