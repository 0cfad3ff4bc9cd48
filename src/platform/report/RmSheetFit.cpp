/*
 * Maps a page laid out in layout units onto a printer sheet in device pixels: a plain scale when
 * samePaper finds the sheet within a millimetre of the page on both axes, otherwise a uniform
 * scale into the printable area, centred there.
 */
#include "RmSheetFit.h"
#include "RmPrepared.h"
#include "RmTemplate.h"
#include <algorithm>
#include <cmath>

bool TRmSheetFit::samePaper(const QSizeF &page, const QSizeF &sheet, const QSize &dpi)
{
    const double sx = TRmPrepared::deviceScale(dpi.width()), sy = TRmPrepared::deviceScale(dpi.height());
    return std::abs(page.width() * sx - sheet.width()) <= Rm::kUnitsPerMm * sx
           && std::abs(page.height() * sy - sheet.height()) <= Rm::kUnitsPerMm * sy;
}

QTransform TRmSheetFit::place(const QSizeF &page, const QSizeF &sheet, const QRectF &printable, const QSize &dpi)
{
    const double sx = TRmPrepared::deviceScale(dpi.width()), sy = TRmPrepared::deviceScale(dpi.height());
    QTransform t;
    if (samePaper(page, sheet, dpi) || page.isEmpty() || printable.isEmpty()) {
        t.scale(sx, sy);
        return t;
    }
    const QSizeF pixels(page.width() * sx, page.height() * sy);
    // The smaller ratio keeps the proportions: ratios 0.9 and 0.95 give 0.9, and the translate
    // splits the spare height evenly.
    const double fit = std::min(printable.width() / pixels.width(), printable.height() / pixels.height());
    t.translate(printable.left() + (printable.width() - pixels.width() * fit) / 2,
                printable.top() + (printable.height() - pixels.height() * fit) / 2);
    t.scale(sx * fit, sy * fit);
    return t;
}
