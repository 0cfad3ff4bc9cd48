// "打印预算" for a customer of 2,000 items x 10 lines and one of 20,000 items,
// with 20 fee items: the budget book read and computed, its first page laid
// out, and its preview shown until that page is painted, which is what the
// user waits for (the other pages are laid out meanwhile; their time is
// printed apart). Floor, same file and run: the bare scan of the budget's rows plus the
// strings of that page drawn on an image of the page's size. For the smaller
// book also the whole PDF, against the bare scan plus every page's strings
// drawn on a QPdfWriter. Prints the ratios and the growth (target <= 11x).
#include "BudgetBook.h"
#include "Database.h"
#include "LargeBudget.h"
#include "PaintWatch.h"
#include "ReportFloor.h"
#include "RmPageView.h"
#include "RmPreviewForm.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSmall = LargeBudget::kCustomer;
constexpr int kLarge = 2;
constexpr double kPreviewTarget = 2.5;
constexpr double kPdfTarget = 2.5;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("REZAVUVIR_ASSET_DIR"))
        qputenv("REZAVUVIR_ASSET_DIR", RZ_ASSET_DIR); // the template of the build tree
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Database db;
    LargeBudget::Create(db, dir.filePath(QStringLiteral("bench.dat")));
    LargeBudget::Fill(db, LargeBudget::kLargeItemsPerSection, kLarge);
    db.exec(QStringLiteral("INSERT INTO XtCs (YssBt, YssSm, DyZyZc, DyZc, DyFc, DyRg) VALUES (?, ?, 1, 1, 1, 1)"),
            {QStringLiteral("家居装修工程预算书"), QStringLiteral("本预算仅供参考。")});
    for (int i = 3; i < 23; ++i)
        db.exec(QStringLiteral("INSERT INTO GcSfXm (SfXmBh, SfXmMc, SfXmGs, DyBz) VALUES (?, ?, ?, 1)"),
                {i, QStringLiteral("收费项目%1").arg(i), QStringLiteral("(材料费+人工费)*%1%").arg(i % 7 + 1)});

    TBudgetBook book(db);
    PaintWatch watch;
    // What "打印预算" does before the user sees a page (the preview's own
    // modal loop aside): the book prepared, the preview shown and painted.
    const auto preview = [&](int khId) {
        book.Prepare(khId, TBudgetBook::Window::Favourites, 2, std::nullopt, TBudgetBook::TemplateFile(),
                     TBudgetBook::Layout::FirstPageFirst);
        TRmPreviewForm form(book.Report());
        form.resize(1000, 760);
        form.pageView()->installEventFilter(&watch);
        watch.painted = false;
        form.show();
        watch.wait();
    };
    // The size and scale at which the preview shows the first page.
    QSize page;
    double scale = 1;
    {
        book.Prepare(kSmall, TBudgetBook::Window::Favourites, 2, std::nullopt);
        TRmPreviewForm form(book.Report());
        form.resize(1000, 760);
        form.show();
        QApplication::processEvents();
        page = form.pageView()->pageSizePixels(0).toSize();
        scale = form.pageView()->scale();
    }
    const auto floor = [&](int khId) {
        LargeBudget::BareScan(db, khId);
        QImage image(page, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        ReportFloor::Page(book.Report().Prepared(), 0, painter);
    };
    for (int kh : {kSmall, kLarge}) {
        preview(kh);
        std::printf("book of %d items: %d pages, %d materials, %d fee rows\n", book.Items().recordCount(),
                    book.Report().Prepared().pageCount(), book.Materials().recordCount(), book.Fees().recordCount());
    }

    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    LargeBudget::Rounds rounds;
    // The pages after the first are laid out on a worker thread once the
    // first is shown; each preview's rest is waited for before the next
    // measure, so that nothing else meets it.
    const auto rest = [&] { book.Report().Prepared(); };
    const size_t small = rounds.add([&] { preview(kSmall); });
    const size_t smallRest = rounds.add(rest);
    const size_t smallFloor = rounds.add([&] { floor(kSmall); });
    const size_t large = rounds.add([&] { preview(kLarge); });
    const size_t largeRest = rounds.add(rest);
    const size_t largeFloor = rounds.add([&] { floor(kLarge); });
    const size_t toPdf = rounds.add([&] {
        book.Prepare(kSmall, TBudgetBook::Window::Favourites, 2, std::nullopt);
        book.Report().ExportPdf(pdf);
    });
    const size_t pdfFloor = rounds.add([&] {
        LargeBudget::BareScan(db, kSmall);
        ReportFloor::Pdf(book.Report().Prepared(), dir.filePath(QStringLiteral("floor.pdf")));
    });
    rounds.run(5);
    const auto line = [&](const char *what, size_t ours, size_t floor, double target) {
        std::printf("%-34s %8.1f ms   floor %7.1f ms   ratio %.2f (target <= %.1f)\n", what, rounds.best(ours),
                    rounds.best(floor), rounds.best(ours) / rounds.best(floor), target);
    };
    line("preview, 2,000 items, first page", small, smallFloor, kPreviewTarget);
    line("preview, 20,000 items, first page", large, largeFloor, kPreviewTarget);
    std::printf("(the other pages laid out after the first is shown: %.1f ms at 2,000 items, %.1f ms at 20,000)\n",
                rounds.best(smallRest), rounds.best(largeRest));
    LargeBudget::PrintGrowth("preview growth", rounds.best(small), rounds.best(large));
    line("to PDF, 2,000 items", toPdf, pdfFloor, kPdfTarget);
    return 0;
}
