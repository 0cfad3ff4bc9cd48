/*
 * Tests TTpPrintPlan::Make, which takes whether a printer exists, the picture's shown size, the
 * printer dpi and the sheet size, and returns an outcome, a page orientation and a target
 * rectangle on the sheet. The table rows cover orientation, centring and the fit below the top
 * offset. The closing checks cover ToPrinterPixels, the conversion behind every expected size.
 */
#include "TpPrintPlan.h"
#include <gtest/gtest.h>

namespace {

TEST(TpPrintPlan, ConversionOrientationAndFit)
{
    const QSize a4(4960, 7016);  // upright sheet at 600 dpi
    // In the rows, a 1000-pixel side converts to 6249 printer pixels, more than the 4960 of an
    // upright sheet. A square still stays portrait and is TooLarge. A 900x400 picture converts to
    // 5625 wide and turns landscape onto the 7016 side.
    const struct
    {
        const char *what;
        bool printer;
        QSize shown;
        QSize paper;
        TTpPrintPlan::Outcome outcome;
        QPageLayout::Orientation orientation;
        // Expected placement: centred across the sheet with its top at 200. It is only compared
        // when the outcome is Print.
        QRect target;
    } cases[] = {
        {"600x400 at 600 dpi", true, {600, 400}, a4, TTpPrintPlan::Print, QPageLayout::Portrait,
         QRect((4960 - 3750) / 2, 200, 3750, 2499)},
        {"a square prints portrait", true, {500, 500}, a4, TTpPrintPlan::Print, QPageLayout::Portrait,
         QRect((4960 - 3124) / 2, 200, 3124, 3124)},
        {"a square too wide stays portrait", true, {1000, 1000}, a4, TTpPrintPlan::TooLarge, QPageLayout::Portrait,
         QRect()},
        {"wide and too wide for upright paper turns landscape", true, {900, 400}, a4, TTpPrintPlan::Print,
         QPageLayout::Landscape, QRect((7016 - 5625) / 2, 200, 5625, 2499)},
        {"wide but fitting upright stays portrait", true, {700, 400}, a4, TTpPrintPlan::Print, QPageLayout::Portrait,
         QRect((4960 - 4374) / 2, 200, 4374, 2499)},
        {"too tall by less than the top offset", true, {500, 1100}, a4, TTpPrintPlan::TooLarge,
         QPageLayout::Portrait, QRect()},
        {"exactly fits below the offset", true, {500, 100}, QSize(3200, 200 + 624), TTpPrintPlan::Print,
         QPageLayout::Portrait, QRect(38, 200, 3124, 624)},
        {"one pixel short below the offset", true, {500, 100}, QSize(3200, 200 + 623), TTpPrintPlan::TooLarge,
         QPageLayout::Portrait, QRect()},
        {"no printer", false, {600, 400}, a4, TTpPrintPlan::NoPrinter, QPageLayout::Portrait, QRect()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every row passes 600 dpi both ways, so the row's paper size alone decides the fit.
        const TTpPrintPlan plan = TTpPrintPlan::Make(c.printer, c.shown, QSize(600, 600), c.paper);
        EXPECT_EQ(plan.outcome, c.outcome);
        EXPECT_EQ(plan.orientation, c.orientation);
        // Other outcomes leave the target unchecked, so their QRect() entries are not asserted.
        if (c.outcome == TTpPrintPlan::Print) {
            EXPECT_EQ(plan.target, c.target);
        }
    }
    // The first division truncates: 400 x 1000 div 96 = 4166, not 4166.67.
    EXPECT_EQ(TTpPrintPlan::ToPrinterPixels(400, 600), 2499);
    // 600 x 1000 div 96 = 6250, then 6250 x 600 div 1000 = 3750.
    EXPECT_EQ(TTpPrintPlan::ToPrinterPixels(600, 600), 3750);
    EXPECT_EQ(TTpPrintPlan::ToPrinterPixels(96, 300), 300);
}

} // namespace
