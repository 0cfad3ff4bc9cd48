// A 2,000-item book (20 sections, 400 merged material rows in 20 groups, 20 fee
// rows) prepared from the budget book's template and written to PDF and to
// Excel. Floors, same run: the same strings drawn on a QPdfWriter at their
// places without measuring, and the same cells written straight with
// libxlsxwriter. Prints the ratios (targets: PDF <= 2, Excel <= 1.5). Both
// are counted from the template and datasets to the file: the PDF time
// includes preparing (its floor measures nothing), and the Excel export
// evaluates the bands itself, without laying out pages.
#include "BudgetBook.h"
#include "ClientDataSet.h"
#include "LargeBudget.h"
#include "ReportFloor.h"
#include "RmReport.h"
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Loads the three datasets from row lists. Each row's values must follow the order of its field
// list.
void fill(ClientDataSet &items, ClientDataSet &materials, ClientDataSet &fees)
{
    std::vector<QVariantList> rows;
    for (int fx = 1; fx <= 20; ++fx)
        for (int i = 1; i <= 100; ++i) {
            // Integer division truncates. For i = 1: q = 62,345,678 and m = 1037, so mAmt = 646; l
            // = 301 gives lAmt = 187, and the row total is 833.
            const qint64 q = i * 12345678LL + 50000000, m = 1000 + i * 37, l = 300 + i;
            const qint64 mAmt = m * q / 100000000, lAmt = l * q / 100000000;
            // The three parts m / 2, m / 4 and the remainder always add up to m; for m = 1037 they
            // are 518, 259 and 260. Rows whose i is a multiple of 7 get the longer item name.
            rows.push_back({fx, QStringLiteral("分项工程%1").arg(fx), fx * 1000 + i, QStringLiteral("DM%1").arg(i, 2, 10, QLatin1Char('0')),
                            i % 7 ? QStringLiteral("墙面乳胶漆（两底三面）%1").arg(i) : QStringLiteral("地面铺设抛光砖，含水泥砂浆找平与勾缝处理%1").arg(i),
                            QStringLiteral("平方米"), q, m / 2, m / 4, m - m / 2 - m / 4, l, QString(), m, mAmt, lAmt, mAmt + lAmt});
        }
    items.loadData({{"FxID", FieldType::Integer}, {"FxMc", FieldType::Text}, {"XmID", FieldType::Integer},
                    {"XmDm", FieldType::Text}, {"XmMc", FieldType::Text}, {"XmDw", FieldType::Text},
                    {"XmGcl", FieldType::Quantity}, {"ZyZcHj", FieldType::Money}, {"ZcHj", FieldType::Money},
                    {"FcHj", FieldType::Money}, {"RgHj", FieldType::Money}, {"XmBz", FieldType::Text},
                    {"ClDj", FieldType::Money}, {"ClJe", FieldType::Money}, {"RgJe", FieldType::Money},
                    {"XmHj", FieldType::Money}},
                   std::move(rows));
    // A moved-from vector is valid but unspecified; clear() makes it empty before it is reused.
    rows.clear();
    for (int i = 0; i < 400; ++i) {
        // cls is 1 for i % 20 in 0–4, 2 for 5–9, 3 for 10–14 and 4 for 15–19. ClJeCl holds the
        // cost when cls < 4, ClJeRg when cls is 4, and the other stays null.
        const int cls = 1 + (i % 20) / 5;
        // For i = 0 this gives 1500 * 1 * 31 / 100 = 465.
        const qint64 cost = (1500 + i) * (i + 1) * 31 / 100;
        // ClDl and the LbMc name both come from i / 20, giving 20 groups of 20 rows.
        rows.push_back({1, QStringLiteral("材料名称%1").arg(i), 1500 + i, i % 5 ? 1000 : 950, QStringLiteral("块"),
                        QStringLiteral("品牌%1").arg(i % 9), QStringLiteral("600×600mm"), QStringLiteral("广东佛山"),
                        QString(), i / 20, cls, (i + 1) * 31000000LL, QStringLiteral("类别%1").arg(i / 20),
                        QStringLiteral("主材"), cost, cls < 4 ? QVariant(cost) : QVariant(), cls == 4 ? QVariant(cost) : QVariant()});
    }
    materials.loadData({{"KhID", FieldType::Integer}, {"ClMc", FieldType::Text}, {"ClDj", FieldType::Money},
                        {"ClZk", FieldType::Integer}, {"ClDw", FieldType::Text}, {"ClPp", FieldType::Text},
                        {"ClGg", FieldType::Text}, {"ClCd", FieldType::Text}, {"ClBz", FieldType::Text},
                        {"ClDl", FieldType::Integer}, {"ClSx", FieldType::Integer}, {"ClSlHj", FieldType::Quantity},
                        {"LbMc", FieldType::Text}, {"ClSxMc", FieldType::Text}, {"ClJe", FieldType::Money},
                        {"ClJeCl", FieldType::Money}, {"ClJeRg", FieldType::Money}},
                       std::move(rows));
    rows.clear();
    // Fees 1 and 2 have an empty formula; from 3 on, the formula text ends in that fee's number
    // and a percent sign.
    for (int i = 1; i <= 20; ++i)
        rows.push_back({i, QStringLiteral("收费项目%1").arg(i), i > 2 ? QStringLiteral("(材料费+人工费)*%1%").arg(i) : QString(), 123456 * i});
    fees.loadData({{"SfXmBh", FieldType::Integer}, {"SfXmMc", FieldType::Text}, {"SfXmGs", FieldType::Text},
                   {"SfXmJe", FieldType::Money}},
                  std::move(rows));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ClientDataSet items, materials, fees;
    fill(items, materials, fees);
    TRmReport report;
    report.LoadFromFile(QStringLiteral(RZ_TEMPLATE));
    TBudgetBook::RegisterFormats(report.Formats());
    report.SetTitle(QStringLiteral("工程项目预算书"));
    report.AttachDataSet(QStringLiteral("RMDBDataSet1"), TRmDataSet(items));
    report.AttachDataSet(QStringLiteral("RMDBDataSet2"), TRmDataSet(materials));
    report.AttachDataSet(QStringLiteral("RMDBDataSet3"), TRmDataSet(fees));
    const QString pdf = dir.filePath(QStringLiteral("book.pdf")), xlsx = dir.filePath(QStringLiteral("book.xlsx"));
    // Prepared once so the page and sheet-row counts can be printed before the timings.
    report.PrepareReport();
    std::printf("book: %d pages, %zu sheet rows\n", report.Prepared().pageCount(), report.Prepared().sheetRows.size());

    double prepare = 1e9, toPdf = 1e9, pdfFloor = 1e9, toXlsx = 1e9, xlsxFloor = 1e9;
    // Interleaved, the best of fifteen each: the machine's other work hits all alike.
    for (int run = 0; run < 15; ++run) {
        // Each BestOf(1, …) is a single run; the minimum over the fifteen rounds is kept.
        prepare = std::min(prepare, LargeBudget::BestOf(1, [&] { report.PrepareReport(); }));
        toPdf = std::min(toPdf, LargeBudget::BestOf(1, [&] {
            // The PDF time includes preparing again, as the PDF floor measures nothing.
            report.PrepareReport();
            report.ExportPdf(pdf);
        }));
        // Both floors read report.Prepared(), which holds the prepare done inside the PDF timing
        // just before.
        pdfFloor = std::min(pdfFloor, LargeBudget::BestOf(1, [&] { ReportFloor::Pdf(report.Prepared(), dir.filePath(QStringLiteral("floor.pdf"))); }));
        // The Excel export runs without a fresh PrepareReport.
        toXlsx = std::min(toXlsx, LargeBudget::BestOf(1, [&] { report.ExportXlsx(xlsx); }));
        xlsxFloor = std::min(xlsxFloor, LargeBudget::BestOf(1, [&] { ReportFloor::Xlsx(report.Prepared(), dir.filePath(QStringLiteral("floor.xlsx"))); }));
    }
    std::printf("prepare                 %8.1f ms\n", prepare);
    std::printf("prepare + PDF           %8.1f ms   floor %8.1f ms   ratio %.2f (target <= 2)\n", toPdf, pdfFloor, toPdf / pdfFloor);
    std::printf("Excel from the template %8.1f ms   floor %8.1f ms   ratio %.2f (target <= 1.5)\n", toXlsx, xlsxFloor, toXlsx / xlsxFloor);
    // Returns 0 whatever the ratios are.
    return 0;
}
