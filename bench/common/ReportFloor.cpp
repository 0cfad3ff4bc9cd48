/*
 * Writes a prepared report using only Qt and libxlsxwriter calls. Pdf opens one A4 page without
 * margins per report page and hands each to Page, which draws the lines box by box. Xlsx turns
 * cell positions into column numbers, then writes each sheet row.
 */
#include "ReportFloor.h"
#include "RmPrepared.h"
#include <QFontMetricsF>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <xlsxwriter.h>

void ReportFloor::Pdf(const TRmPrepared &report, const QString &file)
{
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (int p = 0; p < report.pageCount(); ++p) {
        // A new page is added only between pages, because the writer already starts on the first
        // one.
        if (p > 0)
            writer.newPage();
        painter.resetTransform();
        // At 1200 dots an inch, this maps report units of 2540 an inch (hundredths of a
        // millimetre) onto the page.
        painter.scale(1200 / 2540.0, 1200 / 2540.0);
        Page(report, p, painter);
    }
}

void ReportFloor::Page(const TRmPrepared &report, int page, QPainter &painter)
{
    int font = -1;
    for (const TRmBox &b : report.pages[page].boxes) {
        // The font is set only when a box's font differs from the last one, so consecutive boxes
        // sharing a font keep it.
        if (b.font != font) {
            font = b.font;
            painter.setFont(report.fonts[font]);
        }
        for (const TRmTextLine &l : b.lines)
            painter.drawText(l.pos, l.text);
    }
}

void ReportFloor::Xlsx(const TRmPrepared &report, const QString &file)
{
    QMap<qint64, int> columns;
    for (const TRmSheetRow &row : report.sheetRows)
        for (const TRmCell &c : row.cells)
            columns.insert(qRound64(c.left / 100), 0);
    int n = 0;
    // QMap iterates in key order, so columns are numbered from left to right starting at 0.
    for (auto it = columns.begin(); it != columns.end(); ++it)
        it.value() = n++;
    lxw_workbook *book = workbook_new(file.toLocal8Bit().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *number = workbook_add_format(book);
    format_set_num_format(number, "0.00");
    lxw_row_t r = 0;
    for (const TRmSheetRow &row : report.sheetRows) {
        for (const TRmCell &c : row.cells) {
            const lxw_col_t col = columns.value(qRound64(c.left / 100));
            if (c.number)
                worksheet_write_number(sheet, r, col, *c.number, number);
            else if (!c.text.isEmpty())
                worksheet_write_string(sheet, r, col, c.text.toUtf8().constData(), nullptr);
        }
        // The row number advances for every sheet row, even one with no written cell, so rows keep
        // their places.
        ++r;
    }
    workbook_close(book);
}
