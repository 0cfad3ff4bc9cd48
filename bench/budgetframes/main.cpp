// The budget editor frames (offscreen) on the 2,000-item x 10-line budget:
// loading the budget and then every section's tab; a price change that reloads
// a 100-item section and the total. Floor: the bare scan of the same item and
// line rows, same file and run. Prints the ratios (targets <= 2).
#include "BudgXmClFrame.h"
#include "BudgXmFrame.h"
#include "BudgetStore.h"
#include "ClientDataSetModel.h"
#include "Database.h"
#include "LargeBudget.h"
#include <QApplication>
#include <QTabBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

// Each figure is the fastest of this many rounds: short runs on a shared
// machine vary by a third from one to the next.
constexpr int kRuns = 15;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Database db;
    LargeBudget::Create(db, dir.filePath(QStringLiteral("bench.dat")));

    TBudgXmFrame xm;
    TBudgXmClFrame cl;
    xm.SetConnection(&db);
    cl.SetConnection(&db);
    xm.SetBudgetKind(1);
    xm.SetKhID(LargeBudget::kCustomer);
    cl.SetBudgetKind(1);
    cl.SetKhID(LargeBudget::kCustomer);
    xm.MaterialDataSet = &cl.cDatasetXmCl;
    xm.OnItemScroll = [&cl](ClientDataSet &items) { cl.LoadItemMaterials(items); };
    cl.OnMaterialDelta = [&xm](bool reload, const TClassDeltas &d) {
        xm.ApplyMaterialDelta(reload, d);
    };
    cl.OnMaterialChanging = [&xm](int clId) { xm.MaterialChanging(clId); };

    const auto loadAll = [&] {
        xm.LoadBudget();
        for (int i = 1; i < xm.TbcXm->count(); ++i)
            xm.TbcXm->setCurrentIndex(i);
    };
    loadAll();
    if (xm.TbcXm->count() != LargeBudget::kSections || xm.cDatasetXm.recordCount() != LargeBudget::kItemsPerSection) {
        std::fprintf(stderr, "the budget did not load whole\n");
        return 1;
    }
    LargeBudget::BareScan(db);

    // The price of the first item's first material, which every item uses.
    int price = 1000;
    const auto changePrice = [&] {
        ClientDataSetModel *m = cl.GridModel();
        price = price == 1000 ? 1234 : 1000;
        if (!m->setData(m->index(0, 4), QString::number(price / 100.0), Qt::EditRole))
            std::fprintf(stderr, "the price was refused\n");
    };
    // Rounds of all three, so that each meets the same load on the machine;
    // the fastest run of each counts.
    double load = 1e300, bare = 1e300, reprice = 1e300;
    for (int round = 0; round < kRuns; ++round) {
        load = std::min(load, LargeBudget::BestOf(1, loadAll));
        bare = std::min(bare, LargeBudget::BestOf(1, [&] { LargeBudget::BareScan(db); }));
        xm.TbcXm->setCurrentIndex(0);
        reprice = std::min(reprice, LargeBudget::BestOf(1, changePrice));
    }
    // The store's own sum over every item, as the frame's total must be.
    if (xm.SectionList().Total() != TBudgetStore(db, TBudgetOwner::Customer(LargeBudget::kCustomer)).BudgetTotal()) {
        std::fprintf(stderr, "the total differs from the database's\n");
        return 1;
    }
    std::printf("budget of %d items x %d lines, bare scan %.2f ms\n",
                LargeBudget::kSections * LargeBudget::kItemsPerSection, LargeBudget::kLinesPerItem, bare);
    std::printf("  load and every tab: %.2f ms, ratio %.2f (target <= 2)\n", load, load / bare);
    std::printf("  price change reloading a 100-item section: %.2f ms, ratio %.2f (target <= 2)\n", reprice,
                reprice / bare);
    return 0;
}
