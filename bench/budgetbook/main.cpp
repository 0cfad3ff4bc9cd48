// "打印预算" for the 2,000-item x 10-line customer with 20 fee items: the
// budget book read, computed and prepared, and then also written to PDF.
// Floor, same file and run: the bare scan of the budget's rows plus the same
// strings drawn on a QPdfWriter without measuring. Prints the ratios
// (target <= 2.5).
#include "BudgetBook.h"
#include "Database.h"
#include "LargeBudget.h"
#include "ReportFloor.h"
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("REZAVUVIR_ASSET_DIR"))
        qputenv("REZAVUVIR_ASSET_DIR", RZ_ASSET_DIR); // the template of the build tree
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Database db;
    LargeBudget::Create(db, dir.filePath(QStringLiteral("bench.dat")));
    db.exec(QStringLiteral("INSERT INTO XtCs (YssBt, YssSm, DyZyZc, DyZc, DyFc, DyRg) VALUES (?, ?, 1, 1, 1, 1)"),
            {QStringLiteral("家居装修工程预算书"), QStringLiteral("本预算仅供参考。")});
    for (int i = 3; i < 23; ++i)
        db.exec(QStringLiteral("INSERT INTO GcSfXm (SfXmBh, SfXmMc, SfXmGs, DyBz) VALUES (?, ?, ?, 1)"),
                {i, QStringLiteral("收费项目%1").arg(i), QStringLiteral("(材料费+人工费)*%1%").arg(i % 7 + 1)});

    TBudgetBook book(db);
    const auto prepare = [&] { book.Prepare(LargeBudget::kCustomer, TBudgetBook::Window::Favourites, 2, std::nullopt); };
    prepare();
    std::printf("book: %d pages, %d items, %d materials, %d fee rows\n", book.Report().Prepared().pageCount(),
                book.Items().recordCount(), book.Materials().recordCount(), book.Fees().recordCount());
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    double prepared = 1e9, toPdf = 1e9, bare = 1e9, painter = 1e9;
    for (int run = 0; run < 5; ++run) {
        prepared = std::min(prepared, LargeBudget::BestOf(1, prepare));
        toPdf = std::min(toPdf, LargeBudget::BestOf(1, [&] {
            prepare();
            book.Report().ExportPdf(pdf);
        }));
        bare = std::min(bare, LargeBudget::BestOf(1, [&] { LargeBudget::BareScan(db); }));
        painter = std::min(painter, LargeBudget::BestOf(1, [&] {
            ReportFloor::Pdf(book.Report().Prepared(), dir.filePath(QStringLiteral("floor.pdf")));
        }));
    }
    const double floor = bare + painter;
    std::printf("bare scan %.1f ms + painter floor %.1f ms = floor %.1f ms\n", bare, painter, floor);
    std::printf("to a prepared report    %8.1f ms   ratio %.2f (target <= 2.5)\n", prepared, prepared / floor);
    std::printf("to PDF                  %8.1f ms   ratio %.2f (target <= 2.5)\n", toPdf, toPdf / floor);
    return 0;
}
