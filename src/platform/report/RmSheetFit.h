#pragma once
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QTransform>

// Where a prepared page lands on the sheet a printer prints: as laid out when
// the sheet is the page's paper; on another paper the whole page, footer and
// all, scaled with its proportions kept into the sheet's printable area and
// centred there, so that nothing of it is cut at the sheet's edge.
class TRmSheetFit
{
public:
    // page: the page's size in layout units; sheet: the whole sheet and
    // printable: its printable area, both in device pixels of that resolution.
    // The result maps layout units onto the device.
    static QTransform place(const QSizeF &page, const QSizeF &sheet, const QRectF &printable, const QSize &dpi);
    // The sheet is the page's paper, to within a millimetre.
    static bool samePaper(const QSizeF &page, const QSizeF &sheet, const QSize &dpi);
};
