// The work-item picker lists a folder of 2,000 items with 10 material lines
// each; the material picker searches 20,000 materials by name (every one
// matches). Each is followed by the next opening's ClearMarks. Timed against a
// bare scan of the same DeZl/DeClZl and ClZl rows on the same connection.
// Prints the ratios (target <= 2).
#include "ClSelectForm.h"
#include "DataMod.h"
#include "LargeBudget.h"
#include "Schema.h"
#include "SkinMessage.h"
#include "Transaction.h"
#include "XmSelectForm.h"
#include "uPubDefine.h"
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

// Each item gets kLinesPerItem material lines, so the folder scan below must count 2,000 item rows
// plus 20,000 joined lines, 22,000 in all.
constexpr int kItems = 2000;
constexpr int kLinesPerItem = 10;
constexpr int kMaterials = 20000;

// Fills the tables inside one transaction: one work folder (DeMl 1), two material classes,
// kMaterials materials and kItems items with their lines. Nothing is committed until the end.
void fill(const Database &db)
{
    Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO DeMl VALUES (1, '装饰工程', 0, 1)"));
    db.exec(QStringLiteral("INSERT INTO ClMl VALUES (1, '主材', 0, 1), (2, '辅材', 0, 2)"));
    // Every material name is 材料 followed by its number, so the search text set on the picker later
    // matches all 20,000. The other varying values cycle: the fourth runs 1000 to 5999, the fifth
    // is 950 only when c is a multiple of 3.
    for (int c = 1; c <= kMaterials; ++c)
        db.exec(QStringLiteral("INSERT INTO ClZl VALUES (?, ?, ?, ?, ?, '块', '品牌', '600×600', '佛山', ?, '备注',"
                               " 0, 0, 0, 0, ?)"),
                {c, 1 + c % 2, QStringLiteral("材料%1").arg(c), 1000 + c % 5000, c % 3 ? 1000 : 950, 1 + c % 4, c});
    for (int d = 1; d <= kItems; ++d) {
        // Every item goes into folder 1, the folder that LoadFolderItems(1) and scanFolder both
        // read.
        db.exec(QStringLiteral("INSERT INTO DeZl VALUES (?, 1, ?, ?, '平方米', '', 0, 0, ?)"),
                {d, QStringLiteral("D%1").arg(d), QStringLiteral("项目%1").arg(d), d});
        // The material id is (d * kLinesPerItem + l) % kMaterials + 1, which stays within
        // 1..20000. For example, d = 1, l = 0 gives 11, and d = 2000, l = 9 gives 20009 % 20000 +
        // 1 = 10. So every line joins to an existing ClZl row.
        for (int l = 0; l < kLinesPerItem; ++l)
            db.exec(QStringLiteral("INSERT INTO DeClZl VALUES (?, ?, ?, ?)"),
                    {d, (d * kLinesPerItem + l) % kMaterials + 1, qint64(l + 1) * 25000000, l});
    }
    t.commit();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before the database is created and opened below.
    qputenv("REZAVUVIR_DATA_DIR", dir.path().toLocal8Bit());
    uPubDefine::DatabasePassword = QStringLiteral("bench-key");
    // A message box would wait for a click: say it and stop.
    SkinMessage::setInterceptor([](const SkinMessage::Request &r) -> int {
        std::fprintf(stderr, "%s\n", r.text.toLocal8Bit().constData());
        // Exits with status 1, so a run that meets a message box fails instead of printing ratios.
        std::exit(1);
    });
    TDM::CreateDatabase(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
    {
        Database build; // the data module opens libraries only
        build.open(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
        // The schema has to exist before fill inserts into its tables.
        TSchema::Create(build);
        fill(build);
    }
    // The build connection has left scope by this point. DM is global, and it is deleted and
    // cleared before main returns.
    DM = new TDM;
    const Database &db = DM->ACon;

    TXmSelectForm items;
    TClSelectForm materials;
    // This text matches every name fill wrote, so the search returns all kMaterials rows.
    materials.SearchBox()->setText(QStringLiteral("材料"));
    // Each timing includes ClearMarks as well as the load, since the next opening pays for it.
    auto listFolder = [&] {
        items.LoadFolderItems(1);
        items.ClearMarks();
    };
    auto search = [&] {
        materials.bsSkinSpeedButton1Click();
        materials.ClearMarks();
    };
    // Gives 2,000 item rows plus the 20,000 rows of the three-table join. The join also reads the
    // material columns that a bare item scan would not.
    auto scanFolder = [&] {
        return db.query(QStringLiteral("SELECT * FROM DeZl WHERE DeMl = ?"), {1}).recordCount()
               + db.query(QStringLiteral("SELECT L.DeID, L.ClSl, C.ClSx, C.ClDj, C.ClZk FROM DeZl X"
                                         " JOIN DeClZl L ON L.DeID = X.DeID"
                                         " JOIN ClZl C ON C.ClID = L.ClID WHERE X.DeMl = ?"),
                          {1})
                     .recordCount();
    };
    auto scanMaterials = [&] { return db.query(QStringLiteral("SELECT * FROM ClZl")).recordCount(); };

    // Also warms the page cache for every timing.
    listFolder();
    search();
    // Checks the row counts before any timing, so a ratio is never printed for lists that missed
    // rows.
    if (items.cDatasetDe.recordCount() != kItems || materials.cDatasetCl.recordCount() != kMaterials
        || scanFolder() != kItems * (1 + kLinesPerItem) || scanMaterials() != kMaterials) {
        std::fprintf(stderr, "the lists do not hold the rows built\n");
        return 1;
    }
    // Each figure is the best of five runs of the lambda.
    const double folder = LargeBudget::BestOf(5, listFolder);
    const double folderFloor = LargeBudget::BestOf(5, scanFolder);
    const double found = LargeBudget::BestOf(5, search);
    const double foundFloor = LargeBudget::BestOf(5, scanMaterials);
    std::printf("folder of %d items x %d lines: picker %.2f ms, bare scan %.2f ms, ratio %.2f (target <= 2)\n",
                kItems, kLinesPerItem, folder, folderFloor, folder / folderFloor);
    std::printf("name search over %d materials: picker %.2f ms, bare scan %.2f ms, ratio %.2f (target <= 2)\n",
                kMaterials, found, foundFloor, found / foundFloor);
    delete DM;
    DM = nullptr;
    return 0;
}
