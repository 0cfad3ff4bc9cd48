// The preview window: zoom modes, page keys, find with its mark and message,
// page setup laying out again, save to Excel, print without a printer.
#include "RmFindDialog.h"
#include "RmPageView.h"
#include "RmPreviewForm.h"
#include "RmTestSupport.h"
#include "common/PdfFilePrinter.h"
#include "common/PrintDialogAnswer.h"
#include "common/RecordingPrinter.h"
#include "common/ReportFiles.h"
#include "Skin.h"
#include "SkinMessage.h"
#include "FileDialogs.h"
#include <QFile>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture for every preview test: SetUp builds an 80-row dataset, loads a title/footer/header/data
// template, attaches the rows as dataset D and lays the report out in full, and TearDown undoes
// the global hooks the tests install.
class RmPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both fields must be added before createDataSet; rows can only be appended after it.
        ds.addField(QStringLiteral("Name"), FieldType::Text);
        ds.addField(QStringLiteral("Amt"), FieldType::Integer);
        ds.createDataSet();
        // Row index 57 gets the only "大理石窗台板" name, so a find for "大理石" has exactly one hit; every
        // other row is named 复合木地板1 to 复合木地板80. Amt is 1000 × index, so row 57 shows 57000, which
        // the PDF test looks for.
        for (int i = 0; i < 80; ++i) {
            ds.append();
            ds.setValue(QStringLiteral("Name"), i == 57 ? QStringLiteral("大理石窗台板") : QStringLiteral("复合木地板%1").arg(i + 1));
            ds.setValue(QStringLiteral("Amt"), 1000 * i);
            ds.post();
        }
        // The footer holds both [Page] and [Pages], so each page needs the final total; with 7 mm
        // data rows on A4 these 80 rows lay out as the 3 pages the zoom test asserts.
        report.LoadFromData(rmTemplate(QStringLiteral(
            "<band kind=\"reportTitle\" height=\"16\"><memo left=\"0\" top=\"0\" width=\"190\" height=\"16\" font=\"黑体\""
            " size=\"18\" align=\"center\">[Title]</memo></band>"
            "<band kind=\"pageFooter\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"190\" height=\"8\" align=\"center\">"
            "第[Page]页 共[Pages]页</memo></band>"
            "<band kind=\"columnHeader\" dataset=\"D\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"80\" height=\"8\""
            " frame=\"ltrb\" bold=\"1\" align=\"center\">材料名称</memo><memo left=\"80\" top=\"0\" width=\"40\" height=\"8\""
            " frame=\"ltrb\" bold=\"1\" align=\"center\">金额</memo></band>"
            "<band kind=\"masterData\" dataset=\"D\" height=\"7\"><memo left=\"0\" top=\"0\" width=\"80\" height=\"7\""
            " frame=\"ltrb\">[D.\"Name\"]</memo><memo left=\"80\" top=\"0\" width=\"40\" height=\"7\" frame=\"ltrb\""
            " align=\"right\">[D.\"Amt\"]</memo></band>")));
        // The title is set after loading; it fills [Title], the suggested Excel file name and the
        // print job title checked below.
        report.SetTitle(QStringLiteral("工程项目预算书"));
        report.AttachDataSet(QStringLiteral("D"), TRmDataSet(ds));
        // Most tests start from this full layout; the first-page tests replace it with
        // PrepareFirstPage.
        report.PrepareReport();
        // Every message box is answered Ok at once and only its text is kept, so no dialog blocks
        // and tests can demand exactly the messages they expect, or none.
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return SkinMessage::mrOk;
        });
    }
    // The interceptor and the two hooks are static, so they are cleared here or they would leak
    // into the next test.
    void TearDown() override
    {
        SkinMessage::setInterceptor(nullptr);
        TRmPreviewForm::setPageSetupHook(nullptr);
        FileDialogs::setHook(nullptr);
    }
    // Saves a screenshot only when REZAVUVIR_SHOT_DIR is set; otherwise it does nothing, and no
    // assertion depends on it.
    void shot(TRmPreviewForm &form, const QString &name)
    {
        if (const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR"); !dir.isEmpty())
            form.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
    }

    ClientDataSet ds;
    TRmReport report;
    QStringList messages;
};

TEST_F(RmPreview, OpensWithTheWholePageFittedToTheShownWindow)
{
    // The fit is taken from the page area as laid out in the shown window, not
    // from its size before the first layout.
    TRmPreviewForm form(report);
    form.setStyleSheet(Skin::styleSheet());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Lets the form finish the layout it starts on exposure, so the zoom read next is the one the
    // window really opened with.
    QApplication::processEvents();
    // The opening zoom is read before any button; clicking whole page refits to the current
    // viewport, so matching within 0.01 shows the form opened fitted, and above 0.2 shows the fit
    // did not come from a tiny pre-layout size.
    const double opened = form.zoom();
    form.findChild<QPushButton *>(QStringLiteral("BtnWholePage"))->click();
    EXPECT_GT(opened, 0.2);
    EXPECT_NEAR(opened, form.zoom(), 0.01);
}

TEST_F(RmPreview, ZoomModesAndPageKeys)
{
    TRmPreviewForm form(report);
    form.setStyleSheet(Skin::styleSheet());
    // A fixed window size keeps the fitted page sizes predictable.
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *viewport = form.findChild<QScrollArea *>(QStringLiteral("ScrollPages"))->viewport();
    // Whole page: a page fits the height; page width: the width.
    form.findChild<QPushButton *>(QStringLiteral("BtnWholePage"))->click();
    EXPECT_LE(form.pageView()->pageSizePixels(0).height(), viewport->height());
    form.findChild<QPushButton *>(QStringLiteral("BtnPageWidth"))->click();
    QApplication::processEvents();
    // Page width leaves kGap on each side; the lower bound allows up to 30 px less than that.
    EXPECT_LE(form.pageView()->pageSizePixels(0).width(), viewport->width() - 2 * TRmPageView::kGap);
    EXPECT_GE(form.pageView()->pageSizePixels(0).width(), viewport->width() - 2 * TRmPageView::kGap - 30);
    form.findChild<QPushButton *>(QStringLiteral("Btn100"))->click();
    EXPECT_DOUBLE_EQ(form.zoom(), 1.0);
    // Zoom steps multiply or divide by 1.25: 1.0 in → 1.25, then out twice → 1.0 → 0.8.
    form.findChild<QPushButton *>(QStringLiteral("BtnZoomIn"))->click();
    EXPECT_DOUBLE_EQ(form.zoom(), 1.25);
    form.findChild<QPushButton *>(QStringLiteral("BtnZoomOut"))->click();
    form.findChild<QPushButton *>(QStringLiteral("BtnZoomOut"))->click();
    EXPECT_DOUBLE_EQ(form.zoom(), 0.8);
    // Ctrl+wheel zooms; a plain wheel does not.
    QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    // One notch up (angle delta 120) with Ctrl held takes 0.8 back to 1.0, the same single 1.25
    // step as the button.
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_DOUBLE_EQ(form.zoom(), 1.0);
    // Page keys.
    ASSERT_EQ(report.Prepared().pageCount(), 3);
    QTest::keyClick(&form, Qt::Key_PageDown);
    EXPECT_EQ(form.currentPage(), 1);
    QTest::keyClick(&form, Qt::Key_End);
    EXPECT_EQ(form.currentPage(), 2);
    QTest::keyClick(&form, Qt::Key_Home);
    EXPECT_EQ(form.currentPage(), 0);
    // Esc closes.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(RmPreview, FirstPageShowsAtOnceAndTheRestFollows)
{
    // The reference texts of the full layout made in SetUp, which the background layout must
    // reproduce page for page.
    std::vector<QStringList> whole;
    for (int i = 0; i < report.Prepared().pageCount(); ++i)
        whole.push_back(rmTexts(report.Prepared(), i));
    // Only page 1 is laid out here, so [Pages] is still unknown and shows as "…" in the footer.
    report.PrepareFirstPage();
    {
        TRmPreviewForm form(report);
        // Page 1 alone, its total not known yet.
        ASSERT_EQ(form.pageView()->report()->pageCount(), 1);
        EXPECT_TRUE(rmTexts(*form.pageView()->report(), 0).contains(QStringLiteral("第1页 共…页")));
        form.show();
        // The rest comes in by itself, with the totals; the same pages as a whole layout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.preparing(); }));
        ASSERT_EQ(form.pageView()->report()->pageCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rmTexts(*form.pageView()->report(), i), whole[size_t(i)]);
        // The status label reports the final page count once the rest has arrived.
        EXPECT_TRUE(form.findChild<QLabel *>(QStringLiteral("LblStatus"))->text().contains(QStringLiteral("共 3 页")));
    }
    // Keys past the first page and find wait for the rest.
    report.PrepareFirstPage();
    TRmPreviewForm form(report);
    form.resize(900, 700);
    form.show();
    // End is pressed while only page 1 exists; it still reaches page 2, so the key waits for the
    // layout instead of stopping at the last page present.
    QTest::keyClick(&form, Qt::Key_End);
    EXPECT_EQ(form.currentPage(), 2);
    report.PrepareFirstPage();
    TRmPreviewForm again(report);
    // The only hit lies on the second page, which is not laid out when the form is built, so find
    // must wait for the rest too.
    ASSERT_TRUE(again.findNext(QStringLiteral("大理石"), false));
    EXPECT_EQ(again.pageView()->hit()->page, 1);
    // A report changed or closed while laying out stops the layout.
    report.PrepareFirstPage();
    // Changing the title during a layout ends it at once; a new PrepareFirstPage afterwards must
    // work and raise no message.
    report.SetTitle(QStringLiteral("另一本"));
    EXPECT_FALSE(report.Preparing());
    report.PrepareFirstPage();
    EXPECT_TRUE(messages.isEmpty());
}

// The layout thread has its own copy of the rows: the caller's dataset
// changed, emptied and destroyed while the preview lays out the rest leaves
// the pages as they were when the layout began.
TEST_F(RmPreview, LayoutKeepsItsRowsWhenTheCallersDatasetChangesOrGoes)
{
    // 1000 rows give more than 20 pages (asserted below), so the layout is still running while the
    // edits below are made.
    auto rows = std::make_unique<ClientDataSet>();
    rows->addField(QStringLiteral("Name"), FieldType::Text);
    rows->addField(QStringLiteral("Amt"), FieldType::Integer);
    rows->createDataSet();
    for (int i = 0; i < 1000; ++i) {
        rows->append();
        rows->setValue(QStringLiteral("Name"), QStringLiteral("瓷砖%1").arg(i));
        rows->setValue(QStringLiteral("Amt"), i);
        rows->post();
    }
    report.AttachDataSet(QStringLiteral("D"), TRmDataSet(*rows));
    std::vector<QStringList> whole;
    for (int i = 0; i < report.PrepareReport().pageCount(); ++i)
        whole.push_back(rmTexts(report.Prepared(), i));
    ASSERT_GT(whole.size(), 20u);

    // If the form had already finished, the edits would prove nothing, hence the ASSERT on
    // preparing.
    report.PrepareFirstPage();
    TRmPreviewForm form(report);
    ASSERT_TRUE(form.preparing());
    // Every 7th row is renamed, then all rows are removed and the dataset destroyed; pages read
    // from the caller's rows would show "改" or come out fewer.
    for (int r = 0; r < rows->recordCount(); r += 7) {
        rows->moveTo(r);
        rows->edit();
        rows->setValue(QStringLiteral("Name"), QStringLiteral("改"));
        rows->post();
    }
    rows->emptyDataSet();
    rows.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.preparing(); }));
    ASSERT_EQ(size_t(form.pageView()->report()->pageCount()), whole.size());
    for (size_t i = 0; i < whole.size(); ++i)
        EXPECT_EQ(rmTexts(*form.pageView()->report(), int(i)), whole[i]) << i;
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RmPreview, FindMarksTheHitAndSaysWhenNothingIsFound)
{
    TRmPreviewForm form(report);
    form.setStyleSheet(Skin::styleSheet());
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Whole page is set so the first screenshot shows the marked hit on a whole page.
    form.setZoomMode(TRmPreviewForm::ZoomMode::WholePage);
    // The second argument is match case; the hit lies on page index 1, and the current page
    // follows it there.
    ASSERT_TRUE(form.findNext(QStringLiteral("大理石"), false));
    ASSERT_TRUE(form.pageView()->hit().has_value());
    EXPECT_EQ(form.pageView()->hit()->page, 1);
    EXPECT_EQ(form.currentPage(), 1);
    QApplication::processEvents();
    shot(form, QStringLiteral("report-preview-wholepage-find.png"));
    // At 150% the page is larger than the viewport, so the hit can only be visible if find
    // scrolled to it.
    form.setZoom(1.5);
    form.findNext(QStringLiteral("大理石"), false); // the only hit again, after wrapping round
    EXPECT_EQ(form.pageView()->hit()->page, 1);
    QApplication::processEvents();
    // The hit is inside the visible part of the view.
    auto *scroll = form.findChild<QScrollArea *>(QStringLiteral("ScrollPages"));
    // The scroll bar values are the offset of the view's contents, so this rectangle is the
    // visible part in the page view's coordinates, which hitRect uses too.
    const QRect visible(QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value()),
                        scroll->viewport()->size());
    EXPECT_TRUE(visible.contains(form.pageView()->hitRect().center()));
    shot(form, QStringLiteral("report-preview-150-find.png"));
    // Match case, then next through several hits, then nothing.
    EXPECT_TRUE(form.findNext(QStringLiteral("复合木地板1"), true));
    const auto first = *form.pageView()->hit();
    EXPECT_TRUE(form.findNext(QStringLiteral("复合木地板1"), true));
    EXPECT_NE(form.pageView()->hit()->box, first.box);
    EXPECT_TRUE(messages.isEmpty());
    // A failed find returns false, shows one message quoting the text, and clears the mark.
    EXPECT_FALSE(form.findNext(QStringLiteral("花岗岩"), false));
    EXPECT_EQ(messages, QStringList{QStringLiteral("没有找到“花岗岩”。")});
    EXPECT_FALSE(form.pageView()->hit().has_value());
    // The find box is the preview's child, so it works over the modal preview.
    EXPECT_EQ(form.findDialog()->parent(), &form);
}

TEST_F(RmPreview, PageSetupLaysOutAgainAndExcelAndPrint)
{
    TRmPreviewForm form(report);
    // The hook replaces the page setup dialog: it gets the current layout (A4) and returns A4
    // landscape with 10 mm margins; pageSetup then lays the report out again.
    TRmPreviewForm::setPageSetupHook([](QWidget *, const QPageLayout &current) {
        EXPECT_EQ(current.pageSize().id(), QPageSize::A4);
        return std::optional<QPageLayout>(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    });
    form.pageSetup();
    // The footer total must match the new page count, showing [Pages] was filled from the new
    // layout.
    ASSERT_GT(report.Prepared().pageCount(), 3); // landscape holds fewer rows
    EXPECT_GT(report.Prepared().pages[0].size.width(), report.Prepared().pages[0].size.height());
    EXPECT_TRUE(rmTexts(report.Prepared(), 0).contains(QStringLiteral("第1页 共%1页").arg(report.Prepared().pageCount())));

    QTemporaryDir dir;
    QString chosen = dir.filePath(QStringLiteral("预算书"));
    // The hook returns a name without an extension; saveToExcel adds ".xlsx", which is the file
    // then checked for.
    FileDialogs::setHook([&](const FileDialogs::Request &r) {
        EXPECT_EQ(r.suggested, QStringLiteral("工程项目预算书.xlsx"));
        EXPECT_EQ(r.filter, QStringLiteral("Excel 文件（*.xlsx） (*.xlsx)"));
        return QStringList{chosen};
    });
    form.saveToExcel();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("预算书.xlsx"))));
    EXPECT_TRUE(messages.isEmpty());
    // The folder "no" does not exist, so the write fails and exactly one message starting with
    // "无法写入文件" is shown.
    chosen = dir.filePath(QStringLiteral("no/x.xlsx"));
    form.saveToExcel();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("无法写入文件")));

    // Printing goes through the printer interface: every page, scaled to its dots.
    messages.clear();
    RecordingPrinter printer;
    // The recording printer stands in for the system printers while installed is in scope; with
    // its list empty, printing only shows the no-printer message and starts no job.
    RecordingPrinter::Installed installed(printer);
    printer.printers.clear();
    form.printReport();
    EXPECT_EQ(messages, QStringList{QStringLiteral("没有安装打印机！")});
    EXPECT_EQ(printer.jobs, 0);
    printer.printers << QStringLiteral("测试打印机");
    // With one printer, one job is recorded, titled with the report title, with one drawing per
    // prepared page and the landscape orientation from the page setup.
    form.printReport();
    EXPECT_EQ(printer.jobs, 1);
    EXPECT_EQ(printer.titles, QStringList{QStringLiteral("工程项目预算书")});
    EXPECT_EQ(printer.pages.size(), report.Prepared().pageCount());
    EXPECT_EQ(printer.orientation, QPageLayout::Landscape);
    // A4 landscape at 600 dpi: the drawing stays on the sheet.
    EXPECT_LE(printer.pages[0].boundingRect().right(), 297 * 600 / 25.4);
    EXPECT_GT(printer.pages[0].boundingRect().width(), 1000);
}

TEST_F(RmPreview, APrintIntoAPdfFileReadsAsThePages)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("print.pdf"));
    PdfFilePrinter printer(file);
    PdfFilePrinter::Installed installed(printer);
    TRmPreviewForm form(report);
    // The print dialog is accepted as it opens, with the file it was given.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    form.printReport();
    // The dialog must keep the output file the PDF printer set.
    ASSERT_EQ(printer.qt.outputFileName(), file);
    const QString text = ReportFiles::pdfText(file);
    // The title, the row-57 name and its amount 57000, and the last row's name must all be
    // readable as text in the PDF.
    for (const char *s : {"工程项目预算书", "大理石窗台板", "复合木地板80", "57000"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(ReportFiles::compatibilityForms(text), QString());
    EXPECT_TRUE(messages.isEmpty());
}

// With no printer installed, "打印" opens the print dialog with the PDF file
// chosen, and the file printed reads as the exported one.
TEST_F(RmPreview, WithoutAPrinterThePrintGoesIntoAPdfFile)
{
    PrinterInterface &system = PrinterInterface::Current();
    // The test needs a system whose only printing target is a PDF file, and skips otherwise.
    if (!system.PdfFileOnly())
        GTEST_SKIP() << "a printer is installed here";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("预算书.pdf"));
    TRmPreviewForm form(report);
    // The armed answer fills in the dialog with this file and records that it was asked and which
    // output format was chosen.
    PrintDialogAnswer answer;
    answer.file = file;
    answer.arm();
    form.printReport();
    EXPECT_TRUE(answer.asked);
    EXPECT_EQ(answer.format, QPrinter::PdfFormat);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
    // The same report exported directly to PDF gives the text to compare against.
    report.ExportPdf(exported);
    // The comparison removes every whitespace character from both texts.
    const auto bare = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
    const QString printed = ReportFiles::pdfText(file);
    EXPECT_TRUE(printed.contains(QStringLiteral("大理石窗台板")));
    EXPECT_EQ(bare(printed), bare(ReportFiles::pdfText(exported)));
    // pdfinfo must report the prepared page count and the report title for the printed file.
    const QString info = QString::fromUtf8(ReportFiles::run(QStringLiteral("pdfinfo"), {file}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(report.Prepared().pageCount()))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("工程项目预算书"))) << info.toStdString();
}

// "保存为Excel" over an existing file asks first, for the name it writes (the
// extension added after the dialog); No leaves the file as it was.
TEST_F(RmPreview, ExcelAsksBeforeReplacingTheFileItWrites)
{
    TRmPreviewForm form(report);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("预算书.xlsx"));
    // The target starts as a 3-byte file, so its size tells whether it was replaced.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    FileDialogs::setHook([&](const FileDialogs::Request &) { return QStringList{dir.filePath(QStringLiteral("预算书"))}; });
    // The answer is captured by reference so the second save can switch it to Yes; every question
    // must offer Yes and No.
    int answer = SkinMessage::mrNo;
    SkinMessage::setInterceptor([&](const SkinMessage::Request &r) {
        messages << r.text;
        EXPECT_EQ(r.buttons, SkinMessage::YesNo);
        return answer;
    });
    form.saveToExcel();
    EXPECT_EQ(messages, QStringList{QStringLiteral("文件已经存在，是否要覆盖？")});
    // No leaves the old 3 bytes in place.
    EXPECT_EQ(QFileInfo(target).size(), 3);
    answer = SkinMessage::mrYes;
    // Yes writes the workbook: a second question is asked, and the file grows past 3 bytes.
    form.saveToExcel();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_GT(QFileInfo(target).size(), 3);
}

} // namespace
