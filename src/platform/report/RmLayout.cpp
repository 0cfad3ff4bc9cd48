/*
 * Turns a report template and its named datasets into prepared pages of positioned boxes and
 * rules, and into sheet rows for a spreadsheet. layoutBlock visits each master row with its group
 * and detail bands, and render turns each band into an Image. place or placeTogether put images at
 * m_y, starting a page with newPage, or cutting a band with cut and split when it does not fit.
 * startPage and finishPage bound the body by page headers, repeated column headers and page
 * footers. Page-number marks are filled in by resolvePages once the count is known.
 */
#include "RmLayout.h"
#include "RmError.h"
#include <QDate>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPadX = 50;   // text inset from the memo's frame
constexpr double kPadY = 20;
// Slack in every fit test: a band up to half a unit taller than the room still fits.
constexpr double kEps = 0.5;
// The least body height. It is the first part of a cut band, and the room newPage demands under
// the headers and repeated bands.
constexpr double kMinBody = 500;
constexpr double kMeasureScale = 10; // layout font size / measuring font size // least room a cut band needs under the headers
// Written into memo text where the page number and page count go. resolvePages replaces them once
// the pages are known.
const QChar kPageMark(0x2);
const QChar kPagesMark(0x1);

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Two nulls count as the same, so rows with a null group field form one group. A null never
    // matches a non-null value.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

bool hasMarks(const QString &s)
{
    return s.contains(kPageMark) || s.contains(kPagesMark);
}

// How far the page's bands reach to the right of the body's left edge.
double bandsWidth(const TRmPage &page)
{
    // Measured in band coordinates, whose x starts at the body's left edge. A line counts by its
    // rightmost end.
    double width = 0;
    for (const TRmBand &band : page.bands)
        for (const TRmObject &o : band.objects)
            width = std::max(width, o.kind == TRmObject::Kind::Line ? std::max(o.line.x1(), o.line.x2()) : o.rect.right());
    return width;
}

// Millimetres as the messages show them: whole, or to one place.
QString mm(double units)
{
    // Here 100 layout units make a millimetre: 21050 rounds to 2105 tenths and shows as 210.5, and
    // 21000 shows as 210.
    return QString::number(std::round(units / 10) / 10, 'f', std::fmod(std::round(units / 10), 10) == 0 ? 0 : 1);
}

// Ends a layout of the first page once it is done.
struct FirstPageDone
{
};

} // namespace

// A rendered band before placement. Its height may be above the template's after stretching, and
// it carries a sheet row when the band has one.
struct TRmLayout::Image
{
    double height = 0;
    std::vector<TRmBox> boxes; // relative to the band's top-left
    std::vector<TRmRule> rules;
    std::optional<TRmSheetRow> row;
};

TRmLayout::TRmLayout(const TRmTemplate &report, const QHash<QString, TRmDataSet> &data, const TRmFormats &formats,
                     const QString &title, const std::optional<QPageLayout> &paper)
    : m_report(report), m_data(data), m_formats(formats), m_title(title), m_paper(paper)
{
}

TRmLayout::~TRmLayout() = default;

TRmPrepared TRmLayout::run()
{
    for (const TRmPage &page : m_report.pages)
        layoutPage(page);
    // Every box recorded with a page mark is rewritten now that the total is known.
    resolvePages(QString::number(m_out.pageCount()));
    return std::move(m_out);
}

TRmPrepared TRmLayout::runFirstPage(bool &complete)
{
    m_firstPageOnly = true;
    complete = false;
    // startPage throws FirstPageDone just as a second page would begin, leaving only the first
    // page in m_out.
    try {
        for (const TRmPage &page : m_report.pages)
            layoutPage(page);
        complete = true;
    } catch (const FirstPageDone &) {
        // The pages after the first are left to the whole layout.
    }
    // Without the whole layout the count is unknown, so the page count shows as an ellipsis.
    resolvePages(complete ? QString::number(m_out.pageCount()) : QStringLiteral("…"));
    return std::move(m_out);
}

std::optional<std::vector<TRmSheetRow>> TRmLayout::runSheet()
{
    // In sheet mode render builds no geometry and place keeps only sheet rows, so page bands are
    // skipped.
    m_sheetOnly = true;
    for (const TRmPage &page : m_report.pages) {
        m_page = &page;
        for (const TRmBand &band : page.bands) {
            m_scope.reset();
            if (band.kind == TRmBand::Kind::MasterData)
                layoutBlock(page, band);
            else if (band.kind == TRmBand::Kind::ReportTitle || band.kind == TRmBand::Kind::Summary)
                place(render(band));
            // A sheet row showing a page mark needs page numbers. Returning empty tells the caller
            // to lay out pages instead.
            if (m_needsPages)
                return std::nullopt;
        }
    }
    return std::move(m_out.sheetRows);
}

// --- pages -------------------------------------------------------------------

void TRmLayout::layoutPage(const TRmPage &page)
{
    m_page = &page;
    if (m_paper) {
        // A chosen paper overrides the template's paper size and margins, converted from
        // millimetres to layout units.
        m_paperSize = m_paper->fullRect(QPageLayout::Millimeter).size() * Rm::kUnitsPerMm;
        m_margins = m_paper->margins(QPageLayout::Millimeter) * Rm::kUnitsPerMm;
    } else {
        m_paperSize = page.paperSize();
        m_margins = page.margins;
    }
    // Nothing is drawn past the paper's edge: a paper (or margins) without
    // room for the bands' width is refused, as one without room for a row.
    const double body = m_paperSize.width() - m_margins.left() - m_margins.right();
    if (const double width = bandsWidth(page); width > body + kEps)
        throw ERmError(QStringLiteral("纸张放不下报表的宽度：报表宽 %1 毫米，纸张除去左右页边距只有 %2 毫米。"
                                      "请选择更宽的纸张、横向打印或更小的左右页边距。")
                           .arg(mm(width), mm(std::max(0.0, body))));
    // Column headers repeated on the previous template page must not carry over to this one.
    m_repeat.clear();
    startPage();
    for (const TRmBand &band : page.bands) {
        m_scope.reset();
        switch (band.kind) {
        case TRmBand::Kind::MasterData: layoutBlock(page, band); break;
        case TRmBand::Kind::ReportTitle: m_keep.push_back(render(band)); break; // goes with what follows
        case TRmBand::Kind::Summary: place(render(band)); break;
        default: break; // page bands and the bands of a block
        }
    }
    if (!m_keep.empty())
        placeTogether({}); // titles with nothing after them
    finishPage();
}

void TRmLayout::startPage()
{
    // Checked before the page is pushed, so the first-page layout ends with exactly one page.
    if (m_firstPageOnly && m_out.pageCount() == 1)
        throw FirstPageDone();
    // The cancel flag is polled once per page, and Cancelled unwinds the whole layout.
    if (m_cancel && m_cancel->load(std::memory_order_relaxed))
        throw Cancelled();
    if (m_out.pageCount() >= kMaxPages)
        throw ERmError(QStringLiteral("报表超过 %1 页，无法生成").arg(kMaxPages));
    TRmPreparedPage p;
    p.size = m_paperSize;
    if (m_paper) {
        p.pageSize = m_paper->pageSize();
        p.orientation = m_paper->orientation();
    } else {
        p.pageSize = m_page->pageSize;
        p.orientation = m_page->orientation;
    }
    m_out.pages.push_back(std::move(p));
    m_y = m_margins.top();
    m_hasContent = false;
    // The body's bottom uses the footers' template heights. finishPage later places them at their
    // rendered heights against the bottom margin.
    double footer = 0;
    for (const TRmBand &b : m_page->bands)
        if (b.kind == TRmBand::Kind::PageFooter)
            footer += b.height;
    m_bodyBottom = m_paperSize.height() - m_margins.bottom() - footer;
    for (const TRmBand &b : m_page->bands) {
        if (b.kind == TRmBand::Kind::PageHeader) {
            // Page bands render without a sheet row, so headers and footers never reach the
            // spreadsheet.
            Image image = render(b, false);
            append(image);
        }
    }
    // The body's top lies above the repeated column headers, which freshRoom subtracts separately.
    m_bodyTop = m_y;
    for (const TRmBand *b : m_repeat) {
        Image image = render(*b, false);
        append(image);
    }
}

void TRmLayout::finishPage()
{
    std::vector<Image> footers;
    double height = 0;
    for (const TRmBand &b : m_page->bands) {
        if (b.kind == TRmBand::Kind::PageFooter) {
            footers.push_back(render(b, false));
            height += footers.back().height;
        }
    }
    // Footers stack upward from the bottom margin, and the last one ends on it.
    m_y = m_paperSize.height() - m_margins.bottom() - height;
    for (Image &image : footers)
        append(image);
}

void TRmLayout::newPage()
{
    finishPage();
    startPage();
    // cut starts another page whenever less than kMinBody remains. A page whose headers and
    // repeated bands leave less room would make it loop forever, so such a page is refused here.
    if (m_bodyBottom - m_y < kMinBody)
        throw ERmError(QStringLiteral("报表模板有误：页眉和列头占满了页面"));
}

// --- blocks of data ------------------------------------------------------------

void TRmLayout::layoutBlock(const TRmPage &page, const TRmBand &master)
{
    // Bands join this block by naming the same dataset. Groups take their order from the first
    // band that names their field, and a header and footer on the same field, compared without
    // case, share one Group.
    const QString &name = master.dataSet;
    const TRmDataSet &data = dataSet(name);
    std::vector<const TRmBand *> columnHeaders;
    std::vector<Group> groups;
    auto groupFor = [&](const QString &field) -> Group & {
        for (Group &g : groups)
            if (g.field.compare(field, Qt::CaseInsensitive) == 0)
                return g;
        groups.push_back(Group{field, fieldOf(name, field)});
        return groups.back();
    };
    for (const TRmBand &b : page.bands) {
        if (b.dataSet != name)
            continue;
        if (b.kind == TRmBand::Kind::ColumnHeader)
            columnHeaders.push_back(&b);
        else if (b.kind == TRmBand::Kind::GroupHeader)
            groupFor(b.field).header = &b;
        else if (b.kind == TRmBand::Kind::GroupFooter)
            groupFor(b.field).footer = &b;
    }
    const int rows = data.rowCount();
    // An empty dataset prints no column headers, group bands or master rows.
    if (rows == 0)
        return;
    const int levels = static_cast<int>(groups.size());
    for (int r = 0; r < rows; ++r) {
        // The outermost group whose field changes here; every inner one changes too.
        int changed = levels;
        if (r == 0)
            changed = 0;
        else
            for (int g = 0; g < levels; ++g)
                if (!sameValue(data.value(r, groups[g].fieldIndex), data.value(r - 1, groups[g].fieldIndex))) {
                    changed = g;
                    break;
                }
        // Inner groups close first, so their footers nest inside the outer group's.
        if (r > 0)
            for (int g = levels - 1; g >= changed; --g)
                closeGroup(groups[g], name, r - 1);
        // Field segments read their row through this map, so the master and group bands show row
        // r.
        m_rows[name] = r;
        std::vector<Image> together;
        // Column headers go out only with the first row. On later pages they come back through
        // m_repeat.
        if (r == 0)
            for (const TRmBand *b : columnHeaders)
                together.push_back(render(*b));
        for (int g = changed; g < levels; ++g) {
            Group &group = groups[g];
            group.start = r;
            group.end = r;
            // The group's last row is found by looking ahead while every field up to this level
            // keeps row r's value, so sums in the header cover the whole group.
            while (group.end + 1 < rows) {
                bool same = true;
                for (int o = 0; o <= g && same; ++o)
                    same = sameValue(data.value(group.end + 1, groups[o].fieldIndex),
                                     data.value(r, groups[o].fieldIndex));
                if (!same)
                    break;
                ++group.end;
            }
            if (group.header) {
                m_scope = Scope{name, group.start, group.end};
                together.push_back(render(*group.header));
                m_scope.reset();
            }
        }
        together.push_back(render(master));
        // Column headers, opening group headers and the master row move to a new page together.
        placeTogether(std::move(together), &columnHeaders);
        // Details follow their master row, before the next row's groups close or open.
        layoutDetails(page, name, r);
    }
    for (int g = levels - 1; g >= 0; --g)
        closeGroup(groups[g], name, rows - 1);
    // Bands after this block must not repeat its column headers.
    m_repeat.clear();
}

void TRmLayout::closeGroup(Group &g, const QString &dataSet, int lastRow)
{
    if (!g.footer)
        return;
    // A footer's fields show the group's last row, and its sums cover the rows from start through
    // that row.
    m_rows[dataSet] = lastRow;
    m_scope = Scope{dataSet, g.start, lastRow};
    place(render(*g.footer));
    m_scope.reset();
}

void TRmLayout::layoutDetails(const TRmPage &page, const QString &master, int masterRow)
{
    for (const TRmBand &b : page.bands) {
        if (b.kind != TRmBand::Kind::DetailData || b.master != master)
            continue;
        const TRmDataSet &detail = dataSet(b.dataSet);
        // The key field has the same name in both datasets. Every detail row is scanned for each
        // master row, and a null key matches detail rows whose key is null.
        const QVariant key = dataSet(master).value(masterRow, fieldOf(master, b.key));
        const int keyField = fieldOf(b.dataSet, b.key);
        for (int r = 0; r < detail.rowCount(); ++r) {
            if (!sameValue(detail.value(r, keyField), key))
                continue;
            m_rows[b.dataSet] = r;
            place(render(b));
        }
    }
}

// --- placing -------------------------------------------------------------------

double TRmLayout::freshRoom() const
{
    // The room a band has on a fresh page: the body below the page headers, less every repeated
    // band at its template height.
    double room = m_bodyBottom - m_bodyTop;
    for (const TRmBand *b : m_repeat)
        room -= b->height;
    return room;
}

void TRmLayout::placeTogether(std::vector<Image> images, const std::vector<const TRmBand *> *repeat)
{
    if (!m_keep.empty()) {
        // Kept titles go first, so they move with the bands that follow them.
        images.insert(images.begin(), std::make_move_iterator(m_keep.begin()), std::make_move_iterator(m_keep.end()));
        m_keep.clear();
    }
    if (images.empty())
        return;
    if (m_sheetOnly) {
        for (Image &i : images)
            place(std::move(i));
        return;
    }
    double height = 0;
    for (const Image &i : images)
        height += i.height;
    Image &last = images.back();
    // This fits here, or it fits a fresh page and this page already has content. With m_y 25000, a
    // body bottom of 27000, a height of 3000 and a fresh room of 24000, the first test fails and
    // the second holds, so a new page starts. A group too tall for a fresh page, or one on an
    // empty page without room, goes on to be cut.
    if (m_y + height <= m_bodyBottom + kEps || (m_hasContent && height <= freshRoom() + kEps)) {
        if (m_y + height > m_bodyBottom + kEps)
            newPage();
        for (Image &i : images)
            append(i);
        m_hasContent = true;
        // Set only after the first row is placed, so the repeats begin on the pages that follow.
        if (repeat)
            m_repeat = *repeat;
        return;
    }
    // Taller than a page: the last band is cut, and the bands before it stay
    // with its first part rather than stand alone at a page's foot.
    const double firstPart = std::min(last.height, kMinBody);
    double heads = height - last.height;
    for (size_t i = 0; i + 1 < images.size(); ++i) {
        // Before each leading band, a new page starts if the remaining heads plus the cut band's
        // first part would not fit.
        if (m_hasContent && m_y + heads + firstPart > m_bodyBottom + kEps)
            newPage();
        heads -= images[i].height;
        place(std::move(images[i]));
    }
    if (repeat)
        m_repeat = *repeat; // the pages the band continues on repeat them
    if (m_hasContent && m_y + firstPart > m_bodyBottom + kEps)
        newPage();
    cut(last);
}

void TRmLayout::place(Image image)
{
    // While titles are kept, a single band goes through placeTogether so they stay with it.
    if (!m_keep.empty()) {
        std::vector<Image> together;
        together.push_back(std::move(image));
        placeTogether(std::move(together));
        return;
    }
    if (m_sheetOnly) {
        if (image.row)
            m_out.sheetRows.push_back(std::move(*image.row));
        return;
    }
    if (m_hasContent && m_y + image.height > m_bodyBottom + kEps)
        newPage();
    // Still too tall after a new page, or taller than the room on an empty page: the band is cut
    // across pages.
    if (m_y + image.height > m_bodyBottom + kEps) {
        cut(image);
        return;
    }
    append(image);
    m_hasContent = true;
}

void TRmLayout::cut(Image &image)
{
    for (;;) {
        const double room = m_bodyBottom - m_y;
        if (image.height <= room + kEps) {
            append(image);
            m_hasContent = true;
            return;
        }
        // With less than kMinBody left, a new page starts rather than a sliver being cut off.
        if (room < kMinBody) {
            newPage();
            continue;
        }
        // Each split puts exactly room of the band on this page. The rest, lowered by split's
        // shift, goes round again.
        Image head = split(image, room);
        append(head);
        m_hasContent = true;
        newPage();
    }
}

TRmLayout::Image TRmLayout::split(Image &image, double h) const
{
    Image head;
    head.height = h;
    // The sheet row goes with the first part only, so a cut band yields one spreadsheet row.
    head.row = std::move(image.row);
    image.row.reset();
    // A line that would straddle the cut moves below it, and everything
    // below the cut with it: the tail's first lines start a pad below its top.
    double shift = 0;
    std::vector<TRmBox> tail;
    std::vector<bool> cutAtTop;
    for (TRmBox &b : image.boxes) {
        const double lh = lineHeight(b.font);
        TRmBox top = b, bottom = b;
        top.lines.clear();
        bottom.lines.clear();
        for (TRmTextLine &l : b.lines) {
            // Cut at 1000, a line at 980 with line height 60 ends at 1040 and moves below. The
            // shift becomes 1000 + 20 - 980 = 40, and the line lands at 980 - 1000 + 40 = 20, a
            // pad below the tail's top.
            if (l.pos.y() + lh <= h + kEps) {
                top.lines.push_back(l);
            } else {
                shift = std::max(shift, h + kPadY - l.pos.y());
                bottom.lines.push_back(l);
            }
        }
        auto join = [](const TRmBox &x) {
            QStringList parts;
            for (const TRmTextLine &l : x.lines)
                parts << l.text;
            return parts.join(QString());
        };
        if (b.rect.top() < h) {
            top.rect.setBottom(std::min(b.rect.bottom(), h));
            // Each part's text is rebuilt from its own lines, because resolvePages breaks the text
            // again from box.text.
            top.text = join(top);
            head.boxes.push_back(std::move(top));
        }
        if (b.rect.bottom() > h || !bottom.lines.empty()) {
            bottom.rect.setTop(std::max(0.0, b.rect.top() - h));
            bottom.rect.setBottom(std::max(bottom.rect.top(), b.rect.bottom() - h));
            cutAtTop.push_back(b.rect.top() < h);
            for (TRmTextLine &l : bottom.lines)
                l.pos.ry() -= h;
            bottom.text = join(bottom);
            tail.push_back(std::move(bottom));
        }
    }
    std::vector<TRmRule> rest;
    for (TRmRule &r : image.rules) {
        QLineF l = r.line;
        const double y1 = std::min(l.y1(), l.y2()), y2 = std::max(l.y1(), l.y2());
        if (y2 <= h + kEps) {
            head.rules.push_back(r);
        } else if (y1 >= h - kEps) {
            l.translate(0, shift - h);
            rest.push_back(TRmRule{l, r.width});
        } else {
            // Crosses the cut: the part above stays, the part below moves on
            // and reaches down as far as the text it frames moved.
            const double t = (h - l.y1()) / (l.y2() - l.y1());
            const QPointF at = l.pointAt(t);
            const QPointF upper = l.y1() < l.y2() ? l.p1() : l.p2();
            const QPointF lower = l.y1() < l.y2() ? l.p2() : l.p1();
            head.rules.push_back(TRmRule{QLineF(upper, at), r.width});
            rest.push_back(TRmRule{QLineF(QPointF(at.x(), 0), lower + QPointF(0, shift - h)), r.width});
        }
    }
    for (size_t i = 0; i < tail.size(); ++i) {
        TRmBox &b = tail[i];
        // A box the cut went through starts at the top; one below it moves.
        if (!cutAtTop[i])
            b.rect.setTop(b.rect.top() + shift);
        b.rect.setBottom(b.rect.bottom() + shift);
        for (TRmTextLine &l : b.lines)
            l.pos.ry() += shift;
    }
    image.boxes = std::move(tail);
    image.rules = std::move(rest);
    // The tail keeps what lay below the cut, lengthened by the shift.
    image.height = std::max(0.0, image.height - h) + shift;
    return head;
}

void TRmLayout::append(Image &image)
{
    // Band coordinates become page coordinates: x counts from the left margin and y from m_y.
    TRmPreparedPage &page = m_out.pages.back();
    const int pageIndex = m_out.pageCount() - 1;
    const QPointF at(m_margins.left(), m_y);
    for (TRmBox &b : image.boxes) {
        b.rect.translate(at);
        for (TRmTextLine &l : b.lines)
            l.pos += at;
        // Boxes with page marks are remembered by page and index for resolvePages.
        if (hasMarks(b.text))
            m_pending.emplace_back(pageIndex, static_cast<int>(page.boxes.size()));
        page.boxes.push_back(std::move(b));
    }
    for (TRmRule &r : image.rules) {
        r.line.translate(at);
        page.rules.push_back(r);
    }
    if (image.row) {
        // The sheet row records its page, so resolvePages can fill in its page number.
        image.row->page = pageIndex;
        m_out.sheetRows.push_back(std::move(*image.row));
    }
    m_y += image.height;
}

// --- rendering a band ------------------------------------------------------------

TRmLayout::Image TRmLayout::render(const TRmBand &band, bool sheetRow)
{
    Image image;
    image.height = band.height;
    // Page bands pass false, so their memos make no sheet cells.
    if (sheetRow)
        image.row.emplace();
    struct Memo
    {
        const TRmObject *object;
        double textHeight;
    };
    std::vector<Memo> memos;
    for (const TRmObject &o : band.objects) {
        // Line objects become rules and never sheet cells.
        if (o.kind == TRmObject::Kind::Line) {
            image.rules.push_back(TRmRule{o.line, o.lineWidth});
            continue;
        }
        const TRmFormat *format = nullptr;
        QVariant value;
        TRmBox box;
        box.text = evaluate(o.text, &format, &value);
        // A memo of one value that its format gives as a number.
        const std::optional<double> number = format && format->number ? format->number(value) : std::nullopt;
        // In sheet mode only the text matters. A page mark in a sheet row flags that pages are
        // needed.
        if (m_sheetOnly) {
            m_needsPages = m_needsPages || (image.row && hasMarks(box.text));
        } else {
            box.rect = o.rect;
            box.font = fontIndex(o);
            box.align = o.align;
            box.wordWrap = o.wordWrap;
            // A number too wide for its memo gets a smaller font rather than wrapping.
            if (number)
                fitNumber(box, o);
            const double textHeight = breakText(box);
            // A stretching memo raises the band's height to hold its text plus top and bottom
            // padding.
            if (o.stretch)
                image.height = std::max(image.height, o.rect.top() + std::max(o.rect.height(), textHeight + 2 * kPadY));
            // memos and image.boxes are pushed together, so index i names the same memo in both
            // below.
            memos.push_back(Memo{&o, textHeight});
        }
        if (image.row) {
            // Cells take the template's position, not the stretched one.
            TRmCell cell{o.rect.left(), o.rect.top(), o.rect.width(), box.text, std::nullopt, QString(), o.bold};
            if (number) {
                cell.number = number;
                cell.numberFormat = format->excelFormat;
            }
            image.row->cells.push_back(std::move(cell));
        }
        if (!m_sheetOnly)
            image.boxes.push_back(std::move(box));
    }
    // Stretched memos take their text's height; memos that reach the band's
    // bottom grow with it, so a row of framed cells stays even.
    for (size_t i = 0; i < memos.size(); ++i) {
        TRmBox &box = image.boxes[i];
        const TRmObject &o = *memos[i].object;
        // A memo reaching the band's bottom in the template grows to the band's rendered height.
        if (o.rect.bottom() >= band.height - kEps)
            box.rect.setBottom(image.height);
        else if (o.stretch)
            box.rect.setHeight(std::max(o.rect.height(), memos[i].textHeight + 2 * kPadY));
        positionLines(box, memos[i].textHeight);
        const QRectF &r = box.rect;
        // Frames come from the final rect, so they follow any growth.
        if (o.frame & TRmObject::FrameLeft)
            image.rules.push_back(TRmRule{QLineF(r.topLeft(), r.bottomLeft()), o.lineWidth});
        if (o.frame & TRmObject::FrameTop)
            image.rules.push_back(TRmRule{QLineF(r.topLeft(), r.topRight()), o.lineWidth});
        if (o.frame & TRmObject::FrameRight)
            image.rules.push_back(TRmRule{QLineF(r.topRight(), r.bottomRight()), o.lineWidth});
        if (o.frame & TRmObject::FrameBottom)
            image.rules.push_back(TRmRule{QLineF(r.bottomLeft(), r.bottomRight()), o.lineWidth});
    }
    return image;
}

double TRmLayout::breakText(TRmBox &box) const
{
    box.lines.clear();
    box.clip = false;
    // An empty text has no lines and no height, so positionLines has nothing to move.
    if (box.text.isEmpty())
        return 0;
    const double inner = std::max(1.0, box.rect.width() - 2 * kPadX);
    double y = 0;
    const double lh = lineHeight(box.font);
    // x is placed within the band by alignment. y counts down from 0 by the line height, and
    // positionLines adds the top later.
    auto add = [&](const QString &line, double width) {
        double x = box.rect.left() + kPadX;
        if (box.align & Qt::AlignHCenter)
            x = box.rect.left() + (box.rect.width() - width) / 2;
        else if (box.align & Qt::AlignRight)
            x = box.rect.right() - kPadX - width;
        // A line wider than the inner width sets clip.
        if (width > inner + kEps)
            box.clip = true;
        box.lines.push_back(TRmTextLine{QPointF(x, y), line});
        y += lh;
    };
    QString text = box.text;
    text.remove(QLatin1Char('\r'));
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &para : paragraphs) {
        const double width = textWidth(box.font, para);
        if (!box.wordWrap || width <= inner) {
            add(para, width);
            continue;
        }
        // The cache key holds the font, the inner width to 17 significant digits and the
        // paragraph, so boxes differing only slightly in width do not share breaks.
        const QString key = QString::number(box.font) + QLatin1Char('/') + QString::number(inner, 'g', 17)
                            + QLatin1Char('/') + para;
        auto broken = m_wrapped.constFind(key);
        if (broken == m_wrapped.constEnd()) {
            std::vector<std::pair<QString, double>> lines;
            QTextLayout layout(para, m_measureFonts[box.font]);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // Breaking runs on the measuring font, so the width is divided by kMeasureScale
                // and each line's width multiplied back. WrapAtWordBoundaryOrAnywhere splits a
                // word longer than a line.
                line.setLineWidth(inner / kMeasureScale);
                lines.emplace_back(para.mid(line.textStart(), line.textLength()).trimmed(),
                                   line.naturalTextWidth() * kMeasureScale);
            }
            layout.endLayout();
            broken = m_wrapped.insert(key, std::move(lines));
        }
        for (const auto &[line, lineWidth] : *broken)
            add(line, lineWidth);
    }
    // The text's height is its line count times the line height.
    return y;
}

double TRmLayout::textWidth(int font, const QString &text) const
{
    // There is one width cache per font index, grown on the first use of an index; m_widths is
    // changed from this const method.
    if (m_widths.size() <= size_t(font))
        m_widths.resize(size_t(font) + 1);
    QHash<QString, double> &widths = m_widths[size_t(font)];
    auto it = widths.constFind(text);
    if (it == widths.constEnd())
        it = widths.insert(text, m_metrics[size_t(font)].horizontalAdvance(text) * kMeasureScale);
    return *it;
}

void TRmLayout::positionLines(TRmBox &box, double textHeight) const
{
    const QRectF &r = box.rect;
    double top = r.top() + kPadY;
    // Text that fits inside the padding follows the vertical alignment, text that fits only
    // without padding is centred, and taller text starts a pad below the top. A box 300 high with
    // three lines of 100 fails the first test (300 > 260) and passes the second, so the text
    // starts at the box's top.
    if (textHeight <= r.height() - 2 * kPadY) {
        if (box.align & Qt::AlignVCenter)
            top = r.top() + (r.height() - textHeight) / 2;
        else if (box.align & Qt::AlignBottom)
            top = r.bottom() - kPadY - textHeight;
    } else if (textHeight <= r.height() + kEps) {
        top = r.top() + (r.height() - textHeight) / 2;
    }
    const double lh = lineHeight(box.font);
    // Lines below a box that does not stretch are left out; the first stays.
    size_t keep = 0;
    for (TRmTextLine &l : box.lines) {
        l.pos.setY(top + l.pos.y());
        if (keep == 0 || l.pos.y() + lh <= r.bottom() + kEps)
            ++keep;
    }
    if (keep < box.lines.size()) {
        box.lines.resize(keep);
        box.clip = true;
    }
}

int TRmLayout::fontIndex(const TRmObject &memo)
{
    if (const auto known = m_objectFonts.constFind(&memo); known != m_objectFonts.cend())
        return *known;
    // With 254/72 per point, a 10 pt memo measures at qRound(35.28) = 35 and is laid out at 350.
    const int index = fontIndex(memo, std::max(1, qRound(memo.fontSize * 254.0 / 72.0)));
    m_objectFonts.insert(&memo, index);
    return index;
}

int TRmLayout::fontIndex(const TRmObject &memo, int measured)
{
    // Memos sharing family, size, bold and italic share one index.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(memo.fontFamily).arg(measured).arg(memo.bold).arg(memo.italic);
    const auto it = m_fontKeys.constFind(key);
    if (it != m_fontKeys.cend())
        return *it;
    // Text is measured with the same font a tenth the size: unhinted advances
    // scale exactly, and the font engine caches glyphs of that size.
    QFont f(memo.fontFamily);
    f.setBold(memo.bold);
    f.setItalic(memo.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPixelSize(measured);
    // Index i is the same in m_measureFonts, m_metrics, m_out.fonts and m_out.ascents, because all
    // four are pushed together here.
    m_measureFonts.push_back(f);
    m_metrics.emplace_back(f);
    f.setPixelSize(int(measured * kMeasureScale));
    m_out.fonts.push_back(f);
    m_out.ascents.push_back(m_metrics.back().ascent() * kMeasureScale);
    const int index = static_cast<int>(m_out.fonts.size()) - 1;
    m_fontKeys.insert(key, index);
    return index;
}

void TRmLayout::fitNumber(TRmBox &box, const TRmObject &memo)
{
    const double inner = std::max(1.0, box.rect.width() - 2 * kPadX);
    const double width = textWidth(box.font, box.text);
    // A number that fits, or one spanning several lines, keeps its font.
    if (width <= inner || box.text.contains(QLatin1Char('\n')))
        return;
    // Advances scale with the size: start from the size that should just
    // hold the number and step down until it does.
    const int measured = m_measureFonts[size_t(box.font)].pixelSize();
    // With measured 35, inner 1000 and a text width of 1200, the sizes start at int(35 * 1000 /
    // 1200) = 29 and step down. If none fits, the memo ends at size 1.
    for (int size = std::min(measured - 1, int(measured * inner / width)); size >= 1; --size) {
        box.font = fontIndex(memo, size);
        if (textWidth(box.font, box.text) <= inner)
            return;
    }
}

// --- values --------------------------------------------------------------------

QString TRmLayout::evaluate(const TRmMemoText &text, const TRmFormat **single, QVariant *singleValue)
{
    using Kind = TRmMemoText::Segment::Kind;
    QString out;
    // single and singleValue take the last field or sum met, and are cleared below unless the text
    // is one value.
    for (const TRmMemoText::Segment &s : text.segments()) {
        switch (s.kind) {
        case Kind::Literal: out += s.text; break;
        case Kind::Title: out += m_title; break;
        case Kind::Page: out += kPageMark; break;
        case Kind::Pages: out += kPagesMark; break;
        // The date is the day the layout runs.
        case Kind::Date: out += QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); break;
        case Kind::Field:
        case Kind::Sum: {
            const Resolved r = resolve(s);
            const QVariant v = s.kind == Kind::Field ? r.data->value(*r.row, r.field)
                                                     : QVariant(sum(s.dataSet, s.field));
            const TRmFormat &format = *r.format;
            out += format.text(v);
            *single = &format;
            *singleValue = v;
            break;
        }
        }
    }
    if (!text.singleValue())
        *single = nullptr;
    return out;
}

double TRmLayout::lineHeight(int font) const
{
    // Line heights and widths are in layout units: the measuring font's values times
    // kMeasureScale.
    return m_metrics[font].height() * kMeasureScale;
}

TRmLayout::Resolved TRmLayout::resolve(const TRmMemoText::Segment &segment)
{
    // Resolved once per segment: the field index, the format, the dataset and where to read that
    // dataset's current row.
    if (const auto it = m_resolved.constFind(&segment); it != m_resolved.cend())
        return *it;
    const Resolved r{fieldOf(segment.dataSet, segment.field), &m_formats.get(segment.format), &dataSet(segment.dataSet),
                     &m_rows[segment.dataSet]};
    m_resolved.insert(&segment, r);
    return r;
}

const TRmDataSet &TRmLayout::dataSet(const QString &name) const
{
    const auto it = m_data.constFind(name);
    // A template naming a dataset that was not supplied is refused.
    if (it == m_data.cend())
        throw ERmError(QStringLiteral("报表缺少数据集 %1").arg(name));
    return *it;
}

int TRmLayout::fieldOf(const QString &dataSet, const QString &field) const
{
    // The 0x1f separator keeps dataset and field apart, so dataset ab with field c and dataset a
    // with field bc get different keys.
    const QString key = dataSet + QChar(0x1f) + field;
    const auto it = m_fieldCache.constFind(key);
    if (it != m_fieldCache.cend())
        return *it;
    const int index = this->dataSet(dataSet).fieldIndex(field);
    if (index < 0)
        throw ERmError(QStringLiteral("报表的数据集 %1 没有字段 %2").arg(dataSet, field));
    m_fieldCache.insert(key, index);
    return index;
}

qint64 TRmLayout::sum(const QString &dataSet, const QString &field)
{
    // Inside a group's scope a sum covers the group's rows and is not cached. Elsewhere it covers
    // the whole dataset and is cached for the report.
    const bool inGroup = m_scope && m_scope->dataSet == dataSet;
    const QString key = dataSet + QChar(0x1f) + field;
    if (!inGroup) {
        const auto it = m_reportSums.constFind(key);
        if (it != m_reportSums.cend())
            return *it;
    }
    const TRmDataSet &data = this->dataSet(dataSet);
    const int f = fieldOf(dataSet, field);
    const int from = inGroup ? m_scope->from : 0;
    const int to = inGroup ? m_scope->to : data.rowCount() - 1;
    qint64 total = 0;
    for (int r = from; r <= to; ++r) {
        const QVariant v = data.value(r, f);
        if (v.isNull())
            continue;
        // Doubles and floats are refused, as is any value that does not convert to an integer.
        // Nulls are skipped, so 3, NULL and 4 sum to 7.
        bool ok = v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
        const qint64 n = ok ? v.toLongLong(&ok) : 0;
        if (!ok)
            throw ERmError(QStringLiteral("报表的字段 %1 不是整数，不能合计").arg(field));
        // A total that overflows qint64 is refused instead of wrapping.
        if (__builtin_add_overflow(total, n, &total))
            throw ERmError(QStringLiteral("报表的合计 %1 超出范围").arg(field));
    }
    if (!inGroup)
        m_reportSums.insert(key, total);
    return total;
}

void TRmLayout::resolvePages(const QString &count)
{
    for (const auto &[page, index] : m_pending) {
        TRmBox &box = m_out.pages[page].boxes[index];
        // Page numbers are 1-based. The new text changes widths, so the lines are broken and
        // positioned again.
        box.text.replace(kPageMark, QString::number(page + 1)).replace(kPagesMark, count);
        positionLines(box, breakText(box));
    }
    // Sheet rows take the number of the page that append recorded for them.
    for (TRmSheetRow &row : m_out.sheetRows)
        for (TRmCell &c : row.cells)
            if (hasMarks(c.text))
                c.text.replace(kPageMark, QString::number(row.page + 1)).replace(kPagesMark, count);
}
