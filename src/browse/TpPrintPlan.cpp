/*
 * Builds the print placement from the displayed size, the printer resolution and the upright paper
 * size.
 */
#include "TpPrintPlan.h"
#include <utility>

int TTpPrintPlan::ToPrinterPixels(int screenPixels, int dpi)
{
    // Multiplying by 1000 before dividing by 96 keeps three decimals: 960 pixels at 600 dpi give
    // 960000/96 = 10000, times 600 = 6,000,000, over 1000 = 6000.
    return static_cast<int>(qint64(screenPixels) * 1000 / 96 * dpi / 1000);
}

TTpPrintPlan TTpPrintPlan::Make(bool hasPrinter, QSize shown, QSize dpi, QSize paper)
{
    TTpPrintPlan plan;
    if (!hasPrinter)
        return plan;
    const int wp = ToPrinterPixels(shown.width(), dpi.width());
    const int hp = ToPrinterPixels(shown.height(), dpi.height());
    int pw = paper.width(), ph = paper.height();
    if (hp < wp && wp > pw) {
        plan.orientation = QPageLayout::Landscape;
        std::swap(pw, ph);
    }
    if (wp > pw || kTop + hp > ph) {
        plan.outcome = TooLarge;
        return plan;
    }
    plan.outcome = Print;
    plan.target = QRect((pw - wp) / 2, kTop, wp, hp);
    return plan;
}
