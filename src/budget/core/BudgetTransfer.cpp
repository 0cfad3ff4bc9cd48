#include "BudgetTransfer.h"
#include "AttachedDatabase.h"
#include "BudgetFileFormat.h"
#include "BudgetFileReader.h"
#include "BudgetStore.h"
#include "CustomerDataNotifier.h"
#include "Database.h"
#include "DbError.h"
#include "Transaction.h"
#include "TransferProgress.h"
#include "TransferReporter.h"
#include "UserPictures.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QtEndian>
#include <QTemporaryFile>
#include <optional>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

using F = TBudgetFileFormat;

// Start and finish of one transfer on the progress window, and its steps.
class Steps
{
public:
    Steps(TTransferProgress *progress, const QString &caption) : m_p(progress)
    {
        if (m_p)
            m_p->Start(caption);
    }
    ~Steps()
    {
        try {
            finish();
        } catch (...) {
            // Hiding the window must not mask what ended the transfer.
        }
    }
    // The window hidden now, before a box speaks about the transfer: a
    // stay-on-top window would stand over the box.
    void finish()
    {
        if (TTransferProgress *p = std::exchange(m_p, nullptr))
            p->Finish();
    }
    void begin(const QString &text, size_t rows)
    {
        if (m_p) {
            m_p->SetInfo(text);
            m_p->SetMaxValue(static_cast<int>(rows));
            m_p->SetValue(0);
        }
    }
    void at(size_t n)
    {
        if (m_p)
            m_p->SetValue(static_cast<int>(n));
    }
    void waiting()
    {
        if (m_p)
            m_p->Waiting();
    }

private:
    TTransferProgress *m_p;
};

// A transfer changes far more pages than the connection's page cache holds;
// spilling them to the file midway costs journal syncs and rewrites, so the
// cache is widened while it runs.
class WideCache
{
public:
    explicit WideCache(const Database &db) : m_db(db)
    {
        m_old = db.query(QStringLiteral("PRAGMA main.cache_size")).field(0, 0).asInt64();
        db.execScript(QStringLiteral("PRAGMA main.cache_size = -65536;")); // 64 MB at most
    }
    ~WideCache()
    {
        try {
            m_db.execScript(QStringLiteral("PRAGMA main.cache_size = %1;").arg(m_old));
        } catch (...) {
            // Only a hint; the connection works either way.
        }
    }

private:
    const Database &m_db;
    qint64 m_old = 0;
};

QString marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

QString insertInto(const TExchangeTable &t)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(t.Name), t.ColumnList(), marks(int(t.Columns.size())));
}

// The columns of a customer budget table after KhID, which a model's table
// holds too.
QString budgetColumns(F::Table t)
{
    return F::table(t).ColumnList().section(QStringLiteral(", "), 1);
}

// A table's values as the export writes them: a price, discount or quantity
// stored as NULL goes out as the 0 that every sum reads it as, so a file of
// ours never holds NULL where the import wants a number.
QString exportedValues(const TExchangeTable &t)
{
    QStringList values;
    for (const TExchangeColumn &c : t.Columns) {
        const QString name = QLatin1String(c.Name);
        const bool number = c.Kind == TExchangeKind::Money || c.Kind == TExchangeKind::Discount || c.Kind == TExchangeKind::Qty;
        values << (number ? QStringLiteral("coalesce(%1, 0)").arg(name) : name);
    }
    return values.join(QStringLiteral(", "));
}

// Writes with the file's KhID replaced by the target customer's.
void importRows(const Database &db, Steps &steps, F::Table table, std::vector<QVariantList> &rows, int khId,
                const QString &text)
{
    steps.begin(text, rows.size());
    const QString insert = insertInto(F::table(table));
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i][0] = khId;
        db.exec(insert, rows[i]);
        steps.at(i + 1);
    }
}

// A checked table of the attached clean file ("ydk") in one statement, in the
// file's order, with the target customer's KhID.
void insertFromFile(const Database &db, F::Table table, int khId)
{
    db.exec(QStringLiteral("INSERT INTO main.%1 (KhID, %2) SELECT ?, %2 FROM ydk.%1 ORDER BY rowid")
                .arg(QLatin1String(F::table(table).Name), budgetColumns(table)),
            {khId});
}

// A model's prices, amounts and quantities keep to the ranges typed and
// imported ones keep to; a model that does not is refused before anything is
// written.
void checkModelRanges(const Database &db, int FlID, int KxID)
{
    const TBudgetTables &model = TBudgetStore::Tables(0);
    const auto qty = [](const DbField &f) { return Money::Qty::fromRaw(f.asInt64()); };
    QString fault;
    const DbResult items = db.query(
        QStringLiteral("SELECT XmGcl FROM %1 WHERE FlID = ? AND KxID = ?").arg(QLatin1String(model.Items)), {FlID, KxID});
    for (int r = 0; r < items.recordCount() && fault.isEmpty(); ++r)
        fault = Money::rangeFault(std::nullopt, std::nullopt, qty(items.field(r, 0)));
    const DbResult lines = db.query(
        QStringLiteral("SELECT L.ClDj, L.ClSl, X.XmGcl FROM %1 L LEFT JOIN %2 X ON X.FlID = L.FlID AND X.KxID = L.KxID"
                       " AND X.FxID = L.FxID AND X.XmID = L.XmID WHERE L.FlID = ? AND L.KxID = ?")
            .arg(QLatin1String(model.Lines), QLatin1String(model.Items)),
        {FlID, KxID});
    for (int r = 0; r < lines.recordCount() && fault.isEmpty(); ++r) {
        const DbField price = lines.field(r, 0);
        fault = Money::rangeFault(price.isNull() ? std::nullopt : std::optional<Money::Fen>(price.asInt64()),
                                  qty(lines.field(r, 1)), qty(lines.field(r, 2)));
    }
    if (!fault.isEmpty())
        throw RzError(QStringLiteral("样板预算中有超出范围的数值，未拷贝：%1").arg(fault));
}

// An export writes a temporary file beside its target ("out.ydk.AbC123") and
// renames it into place. One killed midway leaves it behind: the next export
// to that target removes such files, if empty or marked as budget files.
void removeStaleParts(const QFileInfo &target)
{
    const QRegularExpression name(QLatin1Char('^') + QRegularExpression::escape(target.fileName())
                                  + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDir dir(target.absolutePath());
    for (const QFileInfo &part : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (!name.match(part.fileName()).hasMatch())
            continue;
        QFile file(part.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray head = file.read(72);
        file.close();
        const bool ours = head.size() == 72 && head.startsWith("SQLite format 3")
                          && qFromBigEndian<qint32>(head.constData() + 68) == F::kApplicationId;
        if (head.isEmpty() || ours)
            QFile::remove(part.absoluteFilePath());
    }
}

} // namespace

TBudgetTransfer::TBudgetTransfer(const Database &db, TTransferProgress *progress, TTransferReporter *reporter)
    : m_db(db), m_progress(progress), m_reporter(reporter)
{
}

void TBudgetTransfer::DeleteKhBudget(int KhID)
{
    Transaction t(m_db);
    TBudgetStore(m_db, TBudgetOwner::Customer(KhID)).DeleteBudget();
    t.commit();
}

void TBudgetTransfer::CopyKxYsToKh(int FlID, int KxID, int KhID)
{
    checkModelRanges(m_db, FlID, KxID);
    Steps steps(m_progress, QStringLiteral("拷贝款型预算"));
    auto &notifier = TCustomerDataNotifier::Instance();
    notifier.NotifyReplacing(KhID, TCustomerDataNotifier::Budget);
    const TBudgetTables &model = TBudgetStore::Tables(0);
    const TBudgetTables &customer = TBudgetStore::Tables(1);
    // Rows go in by their keys, the order of the unique indexes on both sides.
    const struct
    {
        const char *from, *to;
        F::Table columns;
        const char *order;
        const char *text;
    } parts[] = {
        {model.Sections, customer.Sections, F::KhYsFxGc, "FxID", "正在拷贝预算分项工程..."},
        {model.Items, customer.Items, F::KhYsXm, "FxID, XmID", "正在拷贝预算项目..."},
        {model.Lines, customer.Lines, F::KhYsXmCl, "FxID, XmID, ClID", "正在拷贝预算项目材料..."},
    };
    WideCache cache(m_db);
    Transaction t(m_db);
    DeleteKhBudget(KhID);
    for (const auto &part : parts) {
        const QString from = QLatin1String(part.from);
        const QString columns = budgetColumns(part.columns);
        const int rows = m_db.query(QStringLiteral("SELECT count(*) FROM %1 WHERE FlID = ? AND KxID = ?").arg(from),
                                    {FlID, KxID})
                             .field(0, 0)
                             .asInt();
        steps.begin(QString::fromUtf8(part.text), size_t(rows));
        // One statement a table: values pass as they are stored, NULL as NULL.
        m_db.exec(QStringLiteral("INSERT INTO %1 (KhID, %2) SELECT ?, %2 FROM %3 WHERE FlID = ? AND KxID = ? ORDER BY %4")
                      .arg(QLatin1String(part.to), columns, from, QLatin1String(part.order)),
                  {KhID, FlID, KxID});
        steps.at(size_t(rows));
    }
    t.commit();
    notifier.NotifyReplaced(KhID, TCustomerDataNotifier::Budget);
}

void TBudgetTransfer::ExportKh(int KhID, const QString &FileName)
{
    Steps steps(m_progress, QStringLiteral("导出客户预算"));
    const QFileInfo target(FileName);
    // The library and the files SQLite keeps beside it are never a target.
    const QString library = QFileInfo(m_db.fileName()).canonicalFilePath();
    const QString where = QDir(target.absolutePath()).canonicalPath() + QLatin1Char('/') + target.fileName();
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        if (where == library + QLatin1String(suffix))
            throw RzError(QStringLiteral("预算文件不能写在数据库文件上：%1").arg(FileName));
    removeStaleParts(target);
    QTemporaryFile part(QDir(target.absolutePath()).filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!part.open())
        throw RzError(QStringLiteral("无法写入文件：%1（%2）").arg(FileName, part.errorString()));
    part.close();
    {
        Database file;
        file.open(part.fileName(), QString());
        F::Create(file);
    }
    // The rows go from table to table inside SQLite, values as they are stored.
    AttachedDatabase file(m_db, part.fileName(), QStringLiteral("ydk"));
    m_db.execScript(QStringLiteral("PRAGMA ydk.journal_mode = OFF;"));
    const QString own = QStringLiteral(" WHERE TpID < 0 AND TpID IN (SELECT KhTp FROM main.KhTp WHERE KhID = ? AND KhTp < 0)");
    const QString mine = QStringLiteral(" WHERE KhID = ?");
    // A favourite naming a user picture that is gone names nothing; in the
    // file it would make the whole file refused.
    const QString favourites =
        QStringLiteral(" WHERE KhID = ? AND (KhTp >= 0 OR KhTp IN (SELECT TpID FROM main.TpZl WHERE TpID < 0))");
    // Pictures and favourites in the order they were stored (an import gives
    // the pictures their ids in that order); the budget by its keys, the order
    // of its unique indexes, which a large budget's lines would otherwise be
    // sorted out of.
    const struct
    {
        F::Table table;
        const QString &condition;
        const char *order;
        const char *text;
    } parts[] = {
        {F::TpZl, own, "rowid", "正在拷贝图片资料..."},
        {F::KhTp, favourites, "rowid", "正在拷贝客户图片..."},
        {F::KhLdTp, mine, "rowid", "正在拷贝客户亮点图片..."},
        {F::KhYsFxGc, mine, "KhID, FxID", "正在拷贝客户预算分项工程..."},
        {F::KhYsXm, mine, "KhID, FxID, XmID", "正在拷贝客户预算项目..."},
        {F::KhYsXmCl, mine, "KhID, FxID, XmID, ClID", "正在拷贝客户预算项目材料..."},
    };
    {
        // Only the file is written: the library is read in a read transaction.
        Transaction t(m_db, Transaction::Read);
        for (const auto &p : parts) {
            const TExchangeTable &table = F::table(p.table);
            const QString name = QLatin1String(table.Name);
            const int rows =
                m_db.query(QStringLiteral("SELECT count(*) FROM main.%1%2").arg(name, p.condition), {KhID}).field(0, 0).asInt();
            steps.begin(QString::fromUtf8(p.text), size_t(rows));
            m_db.exec(QStringLiteral("INSERT INTO ydk.%1 (%2) SELECT %3 FROM main.%1%4 ORDER BY %5")
                          .arg(name, table.ColumnList(), exportedValues(table), p.condition, QLatin1String(p.order)),
                      {KhID});
            steps.at(size_t(rows));
        }
        t.commit();
    }
    // A file the connection keeps is no finished export: it is not put in place.
    try {
        file.detach();
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("预算文件没有导出：%1").arg(e.message()), e.code());
    }
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(FileName).constData()) != 0)
        throw RzError(QStringLiteral("无法写入文件：%1（%2）").arg(FileName, QString::fromLocal8Bit(std::strerror(errno))));
    part.setAutoRemove(false);
}

bool TBudgetTransfer::ImportKh(int KhID, const QString &FileName)
{
    // Rows of no customer would be orphans that nothing shows or removes;
    // customer 0 is the household of the single-customer editions.
    if (KhID != 0
        && m_db.query(QStringLiteral("SELECT count(*) FROM KhZl WHERE KhID = ?"), {KhID}).field(0, 0).asInt() == 0) {
        if (m_reporter)
            m_reporter->Refused(QStringLiteral("客户 %1 不存在，预算文件没有导入！").arg(KhID));
        return false;
    }
    Steps steps(m_progress, QStringLiteral("导入客户预算"));
    const auto refused = [this, &steps](const TBudgetFileError &e) {
        steps.finish();
        if (!m_reporter)
            return false;
        if (dynamic_cast<const TBudgetFileInUse *>(&e)) {
            // Not damaged: the user is told what to do instead.
            m_reporter->Refused(e.message());
        } else {
            m_reporter->FileFault(e.message());
            m_reporter->Refused(QStringLiteral("选择的导入文件已损坏！"));
        }
        return false;
    };
    // The file's tables are checked first (by the reader program, then here);
    // its pictures are decoded on other threads while the rows are written,
    // and waited for before the commit. Each wait lets the windows paint.
    std::optional<TBudgetFileReader> file;
    try {
        steps.begin(QStringLiteral("正在检查预算文件..."), 0);
        file.emplace(FileName);
        file->SetWaiting([&steps] { steps.waiting(); });
    } catch (const TBudgetFileError &e) {
        return refused(e);
    }
    TBudgetFileContent &c = file->Content();
    auto &notifier = TCustomerDataNotifier::Instance();
    const int what = TCustomerDataNotifier::Budget | TCustomerDataNotifier::Favourites;
    std::optional<AttachedDatabase> attached;
    try {
        // The lines are still being read and checked while the rest is
        // written; a refusal on the way undoes the transaction.
        notifier.NotifyReplacing(KhID, what);
        WideCache cache(m_db);
        attached.emplace(m_db, file->CleanFileName(), QStringLiteral("ydk")); // not within a transaction
        Transaction t(m_db);
        TUserPictures::DeleteKhPictures(m_db, KhID);
        DeleteKhBudget(KhID);

        // Favourites in file order; a user picture comes along the first time one
        // names it and takes the next user-picture id.
        steps.begin(QStringLiteral("正在拷贝客户图片..."), c.Favourites.size());
        const QString pictureInsert = insertInto(F::table(F::TpZl));
        const QString favouriteInsert = insertInto(F::table(F::KhTp));
        QHash<int, int> newIds;
        const int pictureFolder = F::table(F::TpZl).IndexOf("TpMl");
        const int pictureOrder = F::table(F::TpZl).IndexOf("PxBh");
        for (size_t i = 0; i < c.Favourites.size(); ++i) {
            QVariantList &f = c.Favourites[i];
            f[0] = KhID;
            const int old = f[1].toInt();
            if (old < 0) {
                if (!newIds.contains(old)) {
                    QVariantList picture = c.Pictures.value(old);
                    picture[0] = TUserPictures::NextUserPictureId(m_db);
                    // No folder and no place of its own, as an uploaded picture:
                    // a file cannot put it among the library's pictures.
                    picture[pictureFolder] = 0;
                    picture[pictureOrder] = 0;
                    m_db.exec(pictureInsert, picture);
                    newIds.insert(old, picture[0].toInt());
                }
                f[1] = newIds.value(old);
            }
            m_db.exec(favouriteInsert, f);
            steps.at(i + 1);
        }
        importRows(m_db, steps, F::KhLdTp, c.Highlights, KhID, QStringLiteral("正在拷贝客户亮点图片..."));
        // Sections and items are checked already, the lines once the reading
        // thread has checked them all; then each table goes in one statement.
        const struct
        {
            F::Table table;
            size_t rows;
            const char *text;
        } tables[] = {{F::KhYsFxGc, c.Sections.size(), "正在拷贝客户预算分项工程..."},
                      {F::KhYsXm, c.Items.size(), "正在拷贝客户预算项目..."},
                      {F::KhYsXmCl, static_cast<size_t>(file->LineCount()), "正在拷贝客户预算项目材料..."}};
        for (const auto &table : tables) {
            steps.begin(QString::fromUtf8(table.text), table.rows);
            if (table.table == F::KhYsXmCl) {
                // Parts are freed only once all are read: freeing them here
                // would wait on the allocator the reading thread is using.
                std::vector<std::vector<QVariantList>> parts;
                for (std::vector<QVariantList> part; !(part = file->NextLines()).empty();)
                    parts.push_back(std::move(part));
            }
            insertFromFile(m_db, table.table, KhID);
            steps.at(table.rows);
        }
        steps.begin(QStringLiteral("正在检查图片..."), size_t(file->PicturesToCheck()));
        file->SetWaiting([&steps, &file] {
            steps.at(size_t(file->PicturesChecked()));
            steps.waiting();
        });
        file->Finish();
        steps.at(size_t(file->PicturesToCheck()));
        t.commit();
    } catch (const TBudgetFileError &e) {
        return refused(e);
    }
    notifier.NotifyReplaced(KhID, what);
    // Stored and shown: a file the connection keeps is said as such.
    try {
        attached->detach();
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("预算文件已经导入。%1").arg(e.message()), e.code());
    }
    return true;
}
