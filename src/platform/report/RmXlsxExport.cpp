#include "RmXlsxExport.h"
#include "RmError.h"
#include "RmPrepared.h"
#include "RmTemplate.h"
#include "RmTempTarget.h"
#include <QFile>
#include <QHash>
#include <algorithm>
#include <map>
#include <xlsxwriter.h>

namespace {

constexpr double kColumnSnap = 100; // memos whose left edges lie within 1 mm share a column
constexpr double kRowSnap = 100;    // memos of a band whose tops lie within 1 mm share a row

// A sheet shows at most 15 significant digits of a number: one written with
// more (a quantity of 8 places, an amount of 14 figures) goes in as the text
// the page shows, so the sheet keeps every digit.
bool fitsSheetNumber(const QString &text)
{
    int digits = 0;
    bool leading = true;
    for (QChar c : text) {
        if (!c.isDigit())
            continue;
        leading = leading && c == QLatin1Char('0');
        if (!leading)
            ++digits;
    }
    return digits <= 15;
}

QString sheetName(const QString &title)
{
    QString name = title;
    for (QChar c : QStringLiteral("[]:*?/\\"))
        name.remove(c);
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

} // namespace

void TRmXlsxExport::Write(const std::vector<TRmSheetRow> &rows, const QString &title, const QString &fileName)
{
    // Columns: the distinct left edges. A column reaches to the next one's
    // edge (longer texts run on into empty cells), but is as wide as the
    // numbers in it, which never run on; the last takes its widest memo.
    std::map<qint64, double> widths, numbers;
    for (const TRmSheetRow &row : rows)
        for (const TRmCell &c : row.cells) {
            const qint64 left = qRound64(c.left / kColumnSnap);
            double &w = widths[left];
            w = std::max(w, c.width);
            if (c.number)
                numbers[left] = std::max(numbers[left], c.width);
        }
    for (auto it = widths.begin(); it != widths.end(); ++it)
        if (const auto next = std::next(it); next != widths.end())
            it->second = std::max((next->first - it->first) * kColumnSnap, numbers[it->first]);
    QHash<qint64, int> column;
    for (const auto &[left, width] : widths)
        column.insert(left, column.size());

    TRmTempTarget target(fileName);
    lxw_workbook *book = workbook_new(QFile::encodeName(target.path()).constData());
    if (!book)
        throw ERmError(QStringLiteral("无法写入文件“%1”").arg(fileName));
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName(title).toUtf8().constData());
    if (!sheet)
        sheet = workbook_add_worksheet(book, nullptr);
    // The few formats in use, found by the shared text of the format's name
    // first: a report looks one up for every numeric cell.
    struct Format
    {
        QString numberFormat;
        bool bold;
        lxw_format *format;
    };
    std::vector<Format> formats;
    auto formatFor = [&](const QString &numberFormat, bool bold) -> lxw_format * {
        for (const Format &f : formats)
            if (f.bold == bold && f.numberFormat.constData() == numberFormat.constData())
                return f.format;
        for (const Format &f : formats)
            if (f.bold == bold && f.numberFormat == numberFormat)
                return f.format;
        lxw_format *f = workbook_add_format(book);
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(f);
        formats.push_back(Format{numberFormat, bold, f});
        return f;
    };
    bool ok = true;
    for (const auto &[left, width] : widths)
        ok = ok && worksheet_set_column(sheet, column.value(left), column.value(left),
                                        std::clamp(width / Rm::kUnitsPerMm / 2.0, 2.0, 80.0), nullptr) == LXW_NO_ERROR;
    lxw_row_t r = 0;
    std::vector<const TRmCell *> cells;
    std::vector<std::pair<size_t, lxw_col_t>> taken; // the cells used in the band: its row, the column
    const auto byTop = [](const TRmCell *a, const TRmCell *b) { return a->top < b->top; };
    const auto byLeft = [](const TRmCell *a, const TRmCell *b) { return a->left < b->left; };
    for (const TRmSheetRow &row : rows) {
        // A band's memos at one height make a row, top down, each row's by
        // their left edge; a memo whose cell is taken goes to a row below, so
        // every memo keeps a cell of its own.
        cells.clear();
        taken.clear();
        for (const TRmCell &c : row.cells)
            if (c.number || !c.text.isEmpty())
                cells.push_back(&c);
        if (!std::is_sorted(cells.begin(), cells.end(), byTop))
            std::stable_sort(cells.begin(), cells.end(), byTop);
        size_t bandRows = 0;
        for (size_t from = 0; from < cells.size();) {
            size_t to = from + 1;
            while (to < cells.size() && cells[to]->top - cells[from]->top < kRowSnap)
                ++to;
            if (!std::is_sorted(cells.begin() + from, cells.begin() + to, byLeft))
                std::stable_sort(cells.begin() + from, cells.begin() + to, byLeft);
            const size_t first = bandRows;
            for (size_t i = from; i < to; ++i) {
                const TRmCell &c = *cells[i];
                const lxw_col_t col = column.value(qRound64(c.left / kColumnSnap));
                size_t at = first;
                while (std::find(taken.begin(), taken.end(), std::pair(at, col)) != taken.end())
                    ++at;
                taken.emplace_back(at, col);
                bandRows = std::max(bandRows, at + 1);
                const lxw_row_t sheetRow = r + lxw_row_t(at);
                if (c.number && fitsSheetNumber(c.text))
                    ok = ok && worksheet_write_number(sheet, sheetRow, col, *c.number, formatFor(c.numberFormat, c.bold))
                                   == LXW_NO_ERROR;
                else if (c.number)
                    ok = ok && worksheet_write_string(sheet, sheetRow, col, c.text.toUtf8().constData(),
                                                      formatFor(QStringLiteral("@"), c.bold))
                                   == LXW_NO_ERROR;
                else
                    ok = ok && worksheet_write_string(sheet, sheetRow, col, c.text.toUtf8().constData(),
                                                      c.bold ? formatFor(QString(), true) : nullptr)
                                   == LXW_NO_ERROR;
            }
            from = to;
        }
        r += lxw_row_t(std::max<size_t>(1, bandRows));
    }
    const lxw_error closed = workbook_close(book);
    if (!ok || closed != LXW_NO_ERROR)
        throw ERmError(QStringLiteral("无法写入文件“%1”：%2").arg(fileName, QString::fromUtf8(lxw_strerror(closed))));
    target.commit();
}
