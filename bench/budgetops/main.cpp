// The budget operations (offscreen frames, a picker that hands over its rows)
// on the 2,000-item x 10-line budget: adding 100 picked items of 10 lines each,
// inserting them before the first row, "整体调换" of a material used in every
// item, deleting a 100-item section. Floor: the same row writes as prepared
// statements in one transaction, same run. Each is timed on a fresh copy of
// the budget. Prints the ratios (targets <= 2).
#include "BudgXmClFrame.h"
#include "BudgXmFrame.h"
#include "Database.h"
#include "ItemPicker.h"
#include "LargeBudget.h"
#include "MaterialPicker.h"
#include "SkinMessage.h"
#include "YsDataExportProgressForm.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Each floor and each operation works on 100 picked items of 10 lines each, so 1,000 line rows are
// written per add or insert.
constexpr int kPicked = 100;
constexpr int kLines = 10;

// Every item gets XmID 900000 + i and the same ten materials 501..510. For l = 3, for example, the
// price is 1003, ClSx is 1 + 3 % 4 = 4, and the quantity is one whole unit. Each call builds a new
// list, so the frames' picker and floorInsert write the same values.
QList<TPickedItem> pickedItems()
{
    QList<TPickedItem> out;
    for (int i = 0; i < kPicked; ++i) {
        TPickedItem p;
        p.ListIndex = i;
        p.Item.XmID = 900000 + i;
        p.Item.XmDm = QStringLiteral("D%1").arg(i);
        p.Item.XmMc = QStringLiteral("定额%1").arg(i);
        p.Item.XmDw = QStringLiteral("平方米");
        for (int l = 1; l <= kLines; ++l) {
            TBudgetLineRow line;
            line.ClID = 500 + l;
            line.ClMc = QStringLiteral("材料%1").arg(line.ClID);
            line.ClDw = QStringLiteral("块");
            line.ClDj = 1000 + l;
            line.ClSx = 1 + l % 4;
            line.ClSl = Money::Qty::fromWhole(1);
            line.PxBh = l;
            p.Lines << TPickedLine{line, line.ClDj};
        }
        out << p;
    }
    return out;
}

// A picker that accepts at once (ShowSelect returns 1) and hands over all 100 items. It lets the
// frames' add and insert run with no dialog.
class Picker : public TItemPicker
{
public:
    int ShowSelect(int, bool) override { return 1; }
    int ListedCount() override { return kPicked; }
    QList<TPickedItem> MarkedItems() override { return items; }
    std::optional<TPickedItem> ChosenItem() override { return items.first(); }
    QList<TPickedItem> items = pickedItems();
};

// Hands over one material for the replacement. Its ClID 777, price 2500 and ClSx 2 are the values
// that the floor's UPDATE binds in case 2.
class MaterialPicker : public TMaterialPicker
{
public:
    int ShowSelect(int, bool) override { return 1; }
    int ListedCount() override { return 1; }
    QList<TPickedMaterial> MarkedMaterials() override { return {chosen()}; }
    std::optional<TPickedMaterial> ChosenMaterial() override { return chosen(); }
    static TPickedMaterial chosen()
    {
        TPickedMaterial m;
        m.Line.ClID = 777;
        m.Line.ClMc = QStringLiteral("新材料");
        m.Line.ClDj = 2500;
        m.Line.ClSx = 2;
        return m;
    }
};

// A prepared statement run many times (the floor).
class Prepared
{
public:
    // Prepared once and then stepped once per row, so each row pays only for binding and stepping.
    Prepared(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Prepared() { sqlite3_finalize(m_stmt); }
    Prepared &bind(int i, qint64 v)
    {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Prepared &bind(int i, const QString &s)
    {
        const QByteArray b = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text. The UTF-8 buffer is local and is gone when
        // bind returns.
        sqlite3_bind_text(m_stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    void run()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            std::fprintf(stderr, "a floor statement failed\n");
        // Reset after each step so the same statement can be bound and run for the next row.
        sqlite3_reset(m_stmt);
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Writes the 100 picked items and their 1,000 lines into section fx, the writes the frames' add or
// insert must make. Item i takes PxBh firstPxBh + i. With firstPxBh = kItemsPerSection + 1 and 100
// items already there, the new items take 101..200, after the existing ones.
void floorInsert(sqlite3 *db, int fx, int firstPxBh)
{
    Prepared item(db, "INSERT INTO KhYsXm (KhID, FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys, XmGcl, PxBh)"
                      " VALUES (?, ?, ?, ?, ?, ?, '', 0, 0, 0, ?)");
    // The columns the picked line does not carry are bound as constants: ClZk 1000, empty texts,
    // zeros and a NULL ClDl.
    Prepared line(db, "INSERT INTO KhYsXmCl (KhID, FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClSx,"
                      " ClBz, ClTp, ClSm, ClGys, ClDl, ClSl, PxBh) VALUES (?, ?, ?, ?, ?, ?, 1000, ?, '', '', '', ?,"
                      " '', 0, 0, 0, NULL, ?, ?)");
    for (const TPickedItem &p : pickedItems()) {
        item.bind(1, LargeBudget::kCustomer).bind(2, fx).bind(3, p.Item.XmID).bind(4, p.Item.XmDm)
            .bind(5, p.Item.XmMc).bind(6, p.Item.XmDw).bind(7, firstPxBh + p.ListIndex).run();
        for (const TPickedLine &l : p.Lines)
            line.bind(1, LargeBudget::kCustomer).bind(2, fx).bind(3, p.Item.XmID).bind(4, l.Line.ClID)
                .bind(5, l.Line.ClMc).bind(6, l.Line.ClDj).bind(7, l.Line.ClDw).bind(8, l.Line.ClSx)
                .bind(9, l.Line.ClSl.raw).bind(10, l.Line.PxBh).run();
    }
}

struct Result
{
    // Starts high so that the first run's time always replaces it through std::min.
    double op = 1e9, floor = 1e9;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Any confirmation the operations raise is printed and answered Yes, so nothing waits for a
    // click offscreen.
    SkinMessage::setInterceptor([](const SkinMessage::Request &r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return SkinMessage::mrYes;
    });
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base.dat"));
    {
        Database db;
        LargeBudget::Create(db, base);
    }
    const QString work = dir.filePath(QStringLiteral("work.dat"));
    // Replaces the working file with a copy of the untouched base before each measure, so no
    // operation or floor sees another's writes.
    const auto fresh = [&](Database &db) {
        db.close();
        QFile::remove(work);
        QFile::copy(base, work);
        db.open(work, QStringLiteral("bench-key"));
        LargeBudget::BareScan(db); // warm the cache as the frames' load would
    };

    Picker items;
    MaterialPicker materials;
    TYsDataExportProgressForm progress;
    const char *names[] = {"add 100 items of 10 lines", "insert them before the first row",
                           "整体调换 of a material in every item", "delete a 100-item section"};
    Result results[4];
    // Three rounds of all four operations; only the fastest time of each operation and of each
    // floor is kept.
    for (int run = 0; run < 3; ++run) {
        for (int op = 0; op < 4; ++op) {
            Database db;
            fresh(db);
            TBudgXmFrame xm;
            TBudgXmClFrame cl;
            xm.SetConnection(&db);
            cl.SetConnection(&db);
            xm.SetKhID(LargeBudget::kCustomer);
            cl.SetKhID(LargeBudget::kCustomer);
            xm.MaterialDataSet = &cl.cDatasetXmCl;
            xm.OnItemScroll = [&cl](ClientDataSet &ds) { cl.LoadItemMaterials(ds); };
            cl.OnMaterialDelta = [&xm](bool r, const TClassDeltas &d) {
                xm.ApplyMaterialDelta(r, d);
            };
            cl.OnMaterialChanging = [&xm](int clId) { xm.MaterialChanging(clId); };
            xm.SetItemPicker(&items);
            xm.SetProgressForm(&progress);
            cl.SetMaterialPicker(&materials);
            // The load comes before the timer starts, so only the operation itself is measured.
            xm.LoadBudget();
            QElapsedTimer t;
            t.start();
            switch (op) {
            case 0: xm.N1Click(); break;
            case 1: xm.N7Click(); break;
            case 2: cl.mItemRepXmClAllClick(0); break;
            case 3: xm.DeleteSection(); break;
            }
            results[op].op = std::min(results[op].op, t.nsecsElapsed() / 1e6);
            // A check that the operation took effect. After a delete, one tab fewer remains. After
            // add or insert, the shown section holds kItemsPerSection + 100 items. The replacement
            // is not checked.
            if (op == 3 ? xm.TbcXm->count() != LargeBudget::kSections - 1
                        : op < 2 && xm.cDatasetXm.recordCount() != LargeBudget::kItemsPerSection + kPicked) {
                std::fprintf(stderr, "%s did not happen\n", names[op]);
                return 1;
            }

            // The floor on another fresh copy.
            fresh(db);
            sqlite3 *h = db.handle();
            // The floor's time includes its BEGIN and COMMIT, just as one transaction.
            t.start();
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
            switch (op) {
            case 0: floorInsert(h, 1, LargeBudget::kItemsPerSection + 1); break;
            case 1: {
                // Moves every item of section 1 down by 100 places, so the inserted items can take
                // PxBh 1..100 before them.
                Prepared shift(h, "UPDATE KhYsXm SET PxBh = PxBh + ? WHERE KhID = ? AND FxID = ? AND PxBh >= ?");
                shift.bind(1, kPicked).bind(2, LargeBudget::kCustomer).bind(3, 1).bind(4, 1).run();
                floorInsert(h, 1, 1);
                break;
            }
            case 2: {
                // Material 1 becomes 777 in every line, except in items that already hold 777.
                // This keeps an item from listing the same material twice.
                Prepared replace(h, "UPDATE KhYsXmCl SET ClID = ?, ClMc = ?, ClDj = ?, ClSx = ? WHERE KhID = ?"
                                    " AND ClID = ? AND NOT EXISTS (SELECT 1 FROM KhYsXmCl N WHERE N.KhID = ?"
                                    " AND N.FxID = KhYsXmCl.FxID AND N.XmID = KhYsXmCl.XmID AND N.ClID = ?)");
                replace.bind(1, 777).bind(2, QStringLiteral("新材料")).bind(3, 2500).bind(4, 2)
                    .bind(5, LargeBudget::kCustomer).bind(6, 1).bind(7, LargeBudget::kCustomer).bind(8, 777).run();
                break;
            }
            case 3:
                // Lines first, then items, then the section row: children go before the rows they
                // belong to.
                for (const char *sql : {"DELETE FROM KhYsXmCl WHERE KhID = ? AND FxID = ?",
                                        "DELETE FROM KhYsXm WHERE KhID = ? AND FxID = ?",
                                        "DELETE FROM KhYsFxGc WHERE KhID = ? AND FxID = ?"}) {
                    Prepared del(h, sql);
                    del.bind(1, LargeBudget::kCustomer).bind(2, 1).run();
                }
                break;
            }
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
            results[op].floor = std::min(results[op].floor, t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("budget of %d items x %d lines; best of 3 on fresh copies\n",
                LargeBudget::kSections * LargeBudget::kItemsPerSection, LargeBudget::kLinesPerItem);
    for (int op = 0; op < 4; ++op)
        std::printf("  %s: %.2f ms, prepared writes %.2f ms, ratio %.2f (target <= 2)\n", names[op], results[op].op,
                    results[op].floor, results[op].op / results[op].floor);
    return 0;
}
