/*
 * Checks that PrinterInterface::Current() is replaced by a RecordingPrinter for as long as its
 * Installed guard lives, and goes back to the system printer afterwards. Each page drawn through
 * StretchDraw is recorded with its title and rectangle.
 */
#include "common/RecordingPrinter.h"
#include "PrinterInterface.h"
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(PrinterInterface, AStandInReplacesTheSystemPrinterAndAPageIsDrawn)
{
    PrinterInterface &system = PrinterInterface::Current();
    RecordingPrinter fake;
    {
        // The guard lives only inside this block, so Current() is back to the system printer by
        // the check that follows it.
        RecordingPrinter::Installed installed(fake);
        EXPECT_EQ(&PrinterInterface::Current(), &fake);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(PrinterInterface::Current().StretchDraw(QStringLiteral("图片"), QRect(10, 200, 400, 300), image));
    }
    EXPECT_EQ(&PrinterInterface::Current(), &system);
    ASSERT_EQ(fake.pages.size(), 1);
    EXPECT_EQ(fake.titles, QStringList{QStringLiteral("图片")});
    EXPECT_EQ(fake.pages[0].boundingRect(), QRect(10, 200, 400, 300));

    fake.refuseJob = true;
    EXPECT_FALSE(fake.StretchDraw(QString(), QRect(0, 0, 1, 1), QImage()));
    EXPECT_EQ(fake.jobs, 1);
}

TEST(PrinterInterface, SystemPrinterAnswersWithoutAJob)
{
    PrinterInterface &p = PrinterInterface::Current();
    // On a machine with no printer the test is skipped rather than failed.
    if (p.Printers().isEmpty())
        GTEST_SKIP() << "no printer installed here";
    EXPECT_GT(p.Resolution().width(), 0);
    EXPECT_GT(p.PortraitPaperSize().height(), p.PortraitPaperSize().width());
}

} // namespace
