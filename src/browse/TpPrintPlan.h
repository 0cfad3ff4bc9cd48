#pragma once
#include <QPageLayout>
#include <QRect>
#include <QSize>

// Where the picture viewer prints a picture: the displayed size (screen pixels
// taken as 96 per inch) converted to printer pixels, turned landscape when it
// is wide and too wide for upright paper, centred across the sheet 200 printer
// pixels below its top edge.
struct TTpPrintPlan
{
    enum Outcome { NoPrinter, TooLarge, Print };

    static constexpr int kTop = 200;

    Outcome outcome = NoPrinter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QRect target;  // printer pixels, for Print

    // shown: displayed width and height; dpi: printer resolution (x, y);
    // paper: the upright sheet in printer pixels. A picture that does not fit
    // below the top offset is refused rather than printed cut off.
    static TTpPrintPlan Make(bool hasPrinter, QSize shown, QSize dpi, QSize paper);
    // Screen pixels to printer pixels, truncating as the viewer always has.
    static int ToPrinterPixels(int screenPixels, int dpi);
};
