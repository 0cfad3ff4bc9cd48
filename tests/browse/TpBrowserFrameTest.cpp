/*
 * Tests TTpBrowserFrame, which shows one library picture inside a scroll area and has a toolbar
 * for previous, next, actual size, zoom, print and exit. The fixture shows the frame at 500 x 400
 * and intercepts SkinMessage, so each message's text is collected in a list and answered with Ok
 * instead of opening a box. The tests trace the zoom steps and their limits, centring and scroll
 * bars, empty views for bad rows, toolbar slot positions, the host's navigation callbacks,
 * printing through a RecordingPrinter, and photographs too large to decode whole.
 */
#include "PictureDb.h"
#include "TpBrowserFrame.h"
#include "common/RecordingPrinter.h"
#include "SkinMessage.h"
#include "TransitionPicture.h"
#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class TpBrowserFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new TTpBrowserFrame;
        frame->PicShow1->SetDuration(0);
        frame->resize(500, 400);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        // The lambda captures this, so it must be removed in TearDown before the fixture goes
        // away.
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return SkinMessage::mrOk;
        });
    }
    void TearDown() override
    {
        SkinMessage::setInterceptor(nullptr);
        delete frame;
    }
    // Returns the displayed size after zoom, not the size of the loaded image.
    QSize shown() const { return frame->PicShow1->size(); }

    PictureDb lib;
    TTpBrowserFrame *frame = nullptr;
    QStringList messages;
};

TEST_F(TpBrowserFrameTest, ZoomLimitsAndActualSize)
{
    // Without a size argument, addPicture yields an 800 x 600 picture, as the next checks show.
    lib.addPicture(1, QStringLiteral("客厅"), 2);
    frame->ShowPicture(1);
    EXPECT_EQ(shown(), QSize(800, 600));
    EXPECT_EQ(frame->LoadedHeight(), 600);
    EXPECT_EQ(frame->LoadedWidth(), 800);

    // The step that passes three times the loaded height is the last one;
    // each step truncates width and height on their own.
    const struct
    {
        // Each enlarge multiplies both sides by 1.25 and truncates, so 1250 x 937 becomes 1562 x
        // 1171. Each reduce multiplies by 0.8, so 512 x 384 becomes 409 x 307. Enlarging stops
        // once the height is above 3 x 600, and reducing stops once 3 x height is below 600.
        // Enlarging 261 x 196 gives 326 x 245, not the earlier 327 x 245, because truncation loses
        // the fraction.
        char action;  // + enlarge, - reduce, = actual size, s show again
        QSize after;
    } steps[] = {
        {'=', {800, 600}},   // already at its own size: nothing
        {'+', {1000, 750}}, {'+', {1250, 937}}, {'+', {1562, 1171}}, {'+', {1952, 1463}}, {'+', {2440, 1828}},
        {'+', {2440, 1828}},  // above 3 x 600: no further
        {'=', {800, 600}},
        {'-', {640, 480}},  {'-', {512, 384}}, {'-', {409, 307}},  {'-', {327, 245}}, {'-', {261, 196}},
        {'-', {261, 196}},  // 3 x 196 below 600: no further
        {'+', {326, 245}},
        {'s', {800, 600}},  // a new showing resets the zoom
    };
    for (const auto &s : steps) {
        switch (s.action) {
        // '+' clicks BtnZoomOut and '-' clicks BtnZoomIn, which match the tooltips checked in
        // ToolbarSlotsForTwoWidths.
        case '+': QTest::mouseClick(frame->BtnZoomOut, Qt::LeftButton); break;
        case '-': QTest::mouseClick(frame->BtnZoomIn, Qt::LeftButton); break;
        case '=': QTest::mouseClick(frame->BtnActual, Qt::LeftButton); break;
        case 's': frame->ShowPicture(1); break;
        }
        // The trace names the action and the expected height, so a failing step can be located.
        SCOPED_TRACE(std::string(1, s.action) + " to " + std::to_string(s.after.height()));
        EXPECT_EQ(shown(), s.after);
    }
}

TEST_F(TpBrowserFrameTest, CentredWhenSmallAndFromTheCornerWithBarsWhenLarge)
{
    lib.addPicture(1, QStringLiteral("小图"), 1, 0, 0, {200, 100});
    lib.addPicture(2, QStringLiteral("大图"), 3, 0, 0, {900, 700});
    frame->ShowPicture(1);
    const QSize view = frame->sbParent->viewport()->size();
    // A 200 x 100 picture in the viewport is centred on both axes, with no vertical bar.
    EXPECT_EQ(frame->PicShow1->pos(), QPoint((view.width() - 200) / 2, (view.height() - 100) / 2));
    EXPECT_FALSE(frame->bsSkinScrollBar_V->isVisible());

    frame->ShowPicture(2);
    QApplication::processEvents();
    EXPECT_EQ(frame->PicShow1->pos(), QPoint(0, 0));
    EXPECT_TRUE(frame->bsSkinScrollBar_V->isVisible());
    EXPECT_TRUE(frame->bsSkinScrollBar_H->isVisible());

    // One wheel notch moves by 50 either way.
    QWheelEvent down(QPointF(10, 10), frame->sbParent->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle delta of -120 is one notch down and moves the bar by 50. FrameMouseWheel(120) moves
    // it back to 0.
    QApplication::sendEvent(frame->sbParent->viewport(), &down);
    EXPECT_EQ(frame->bsSkinScrollBar_V->value(), 50);
    frame->FrameMouseWheel(120);
    EXPECT_EQ(frame->bsSkinScrollBar_V->value(), 0);
    EXPECT_EQ(frame->bsSkinScrollBar_V->pageStep(), 200);

    // A resize centres again: bars back to the corner.
    frame->FrameMouseWheel(-1);
    frame->resize(520, 420);
    // The small wheel step taken just before is undone by the resize, and the bar reads 0 again.
    EXPECT_EQ(frame->bsSkinScrollBar_V->value(), 0);
}

TEST_F(TpBrowserFrameTest, MissingRowsAndUndecodableBytesEmptyTheView)
{
    lib.addPicture(1, QStringLiteral("客厅"), 2);
    lib.addPicture(2, QStringLiteral("坏图"), 2, 0, 0, {}, QByteArray("not a jpeg"));
    lib.addPicture(3, QStringLiteral("怪类型"), 7);
    lib.addPicture(4, QStringLiteral("空图"), 1, 0, 0, {}, QByteArray(""));
    // Id 99 has no row, id 2 has bytes that do not decode, id 3 has kind 7 and id 4 has empty
    // bytes. Picture 1 is shown first each time, so any emptying of the view can be seen.
    for (int id : {99, 2, 3, 4}) {
        frame->ShowPicture(1);
        ASSERT_FALSE(frame->PicShow1->Picture().isNull());
        frame->ShowPicture(id);
        SCOPED_TRACE(id);
        EXPECT_TRUE(frame->PicShow1->Picture().isNull());
        EXPECT_EQ(shown(), QSize(0, 0));
        EXPECT_EQ(frame->LoadedHeight(), 0);
    }
    // None of these failures raised a message.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TpBrowserFrameTest, ToolbarSlotsForTwoWidths)
{
    frame->SetPrevVisible(false);  // keeps its slot
    for (int width : {600, 200}) {
        frame->resize(width, 300);
        // The seven buttons sit 34 apart, starting at (toolbar width - 266) / 2. That gives 167
        // for a 600-wide toolbar and -33 for 200, where integer division truncates -66 / 2. The
        // hidden previous button still holds the first slot.
        const int x0 = (frame->ToolBar->width() - 266) / 2;
        EXPECT_EQ(x0, width == 600 ? 167 : -33);
        int i = 0;
        for (QToolButton *b : {frame->BtnPrev, frame->BtnNext, frame->BtnActual, frame->BtnZoomOut, frame->BtnZoomIn,
                               frame->BtnPrint, frame->BtnExit})
            EXPECT_EQ(b->x(), x0 + 34 * i++) << b->objectName().toStdString();
    }
    EXPECT_EQ(frame->BtnZoomOut->toolTip(), QStringLiteral("放大"));
    EXPECT_EQ(frame->BtnZoomIn->toolTip(), QStringLiteral("缩小"));
}

TEST_F(TpBrowserFrameTest, NavigationButtonsCallWhatTheHostSet)
{
    QStringList calls;
    // Unset: nothing happens.
    QTest::mouseClick(frame->BtnNext, Qt::LeftButton);
    frame->SetOnPrev([&](QObject *s) { calls << QStringLiteral("prev ") + s->objectName(); });
    frame->SetOnNext([&](QObject *s) { calls << QStringLiteral("next ") + s->objectName(); });
    frame->SetOnExit([&](QObject *s) { calls << QStringLiteral("exit ") + s->objectName(); });
    QTest::mouseClick(frame->BtnPrev, Qt::LeftButton);
    QTest::mouseClick(frame->BtnNext, Qt::LeftButton);
    QTest::mouseClick(frame->BtnExit, Qt::LeftButton);
    frame->SetNextEnabled(false);
    QTest::mouseClick(frame->BtnNext, Qt::LeftButton);
    // The sender is the clicked button. The click on the disabled next button adds no fourth call.
    EXPECT_EQ(calls, (QStringList{"prev BtnPrev", "next BtnNext", "exit BtnExit"}));
    EXPECT_FALSE(frame->NextEnabledFlag());
}

TEST_F(TpBrowserFrameTest, PrintingThroughThePrinterInterface)
{
    lib.addPicture(1, QStringLiteral("客厅"), 2, 0, 0, {600, 400});
    frame->ShowPicture(1);
    RecordingPrinter printer;
    // Installed keeps the recording printer in use until the end of the test.
    RecordingPrinter::Installed installed(printer);

    printer.printers.clear();
    QTest::mouseClick(frame->BtnPrint, Qt::LeftButton);
    // An empty printer list gives only the no-printer message and no page.
    EXPECT_EQ(messages, QStringList{"没有安装打印机！"});

    // No printer installed: the print dialog asks for the PDF file first;
    // cancelled, nothing is printed, accepted, the page is.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFileName(QStringLiteral("/tmp/unused.pdf"));
    printer.native = &pdf;
    printer.printers = QStringList{PrinterInterface::kPdfFile};
    for (const bool accept : {false, true}) {
        // The timer fires inside the print dialog's modal loop and finds the dialog as the active
        // modal widget.
        QTimer::singleShot(0, [accept] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->printer()->outputFormat(), QPrinter::PdfFormat);
            EXPECT_EQ(dialog->printer()->docName(), QStringLiteral("图片浏览"));
            accept ? dialog->accept() : dialog->reject();
        });
        QTest::mouseClick(frame->BtnPrint, Qt::LeftButton);
        EXPECT_EQ(printer.pages.size(), accept ? 1 : 0);
    }
    // The PDF path raised no further message.
    EXPECT_EQ(messages.size(), 1);
    printer.pages.clear();
    printer.native = nullptr;

    printer.printers = QStringList{QStringLiteral("测试打印机")};
    QTest::mouseClick(frame->BtnPrint, Qt::LeftButton);
    ASSERT_EQ(printer.pages.size(), 1);
    EXPECT_EQ(printer.orientation, QPageLayout::Portrait);
    // The 600-pixel width prints as 3750 printer pixels (6.25 each), centred on paper 4960 wide:
    // (4960 - 3750) / 2 = 605 from the left, 200 from the top.
    EXPECT_EQ(printer.pages[0].boundingRect(), QRect((4960 - 3750) / 2, 200, 3750, 2499));

    // Enlarged to 900 wide: 5625 printer pixels, wider than upright paper.
    for (int i = 0; i < 2; ++i)
        frame->Enlarge();
    // Two enlargements take 600 x 400 to 750 x 500 and then to 937 x 625. That is too wide for
    // upright paper, so the second page is landscape.
    EXPECT_EQ(shown(), QSize(937, 625));
    QTest::mouseClick(frame->BtnPrint, Qt::LeftButton);
    ASSERT_EQ(printer.pages.size(), 2);
    EXPECT_EQ(printer.orientation, QPageLayout::Landscape);

    // Three more enlargements take the width to 1171, 1463 and 1828. The print is refused with the
    // paper-size message, and no page is added.
    for (int i = 0; i < 3; ++i)
        frame->Enlarge();
    QTest::mouseClick(frame->BtnPrint, Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("打印图片大小超出纸张范围！"));
    EXPECT_EQ(printer.pages.size(), 2);
}

// A photograph above what one decoded image may hold (7000 x 7000 and
// 8000 x 6000) shows at its own size from a smaller copy, zooms and comes
// back to its own size, and prints from its own bytes at the page's size.
TEST_F(TpBrowserFrameTest, LargePhotographsShowAndPrint)
{
    // Makes a plain grey JPEG of the given size, so that only the size is under test.
    const auto photo = [](QSize size) {
        QImage image(size, QImage::Format_Grayscale8);
        image.fill(200);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "jpeg").write(image);
        return bytes;
    };
    RecordingPrinter printer;
    printer.dpi = {150, 150};
    RecordingPrinter::Installed installed(printer);
    int id = 0;
    for (const QSize size : {QSize(7000, 7000), QSize(8000, 6000)}) {
        lib.addPicture(++id, QStringLiteral("照片"), 2, 0, 0, {}, photo(size));
        frame->ShowPicture(id);
        EXPECT_EQ(shown(), size);
        EXPECT_EQ(frame->LoadedHeight(), size.height());
        // The frame holds a half-size copy, 3500 x 3500 for the first photograph, while it still
        // reports the full size.
        EXPECT_EQ(frame->PicShow1->Picture().size(), size / 2);
        frame->Reduce();
        // One reduce shows 0.8 of the full size, 5600 x 5600 for the first photograph.
        EXPECT_EQ(shown(), size * 4 / 5);
        QTest::mouseClick(frame->BtnActual, Qt::LeftButton);
        EXPECT_EQ(shown(), size);
        // Reduced to fit the page, then printed from the whole picture.
        for (int i = 0; i < 6; ++i)
            frame->Reduce();
        QTest::mouseClick(frame->BtnPrint, Qt::LeftButton);
        // The collected messages are joined into the failure output, so a refused print shows its
        // reason.
        ASSERT_EQ(printer.pages.size(), id) << messages.join(QLatin1Char(' ')).toStdString();
        EXPECT_GT(printer.pages.back().boundingRect().width(), 2500);
    }
}

} // namespace
