#pragma once
#include <QFont>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

class QPainter;
class TRmPdfText;

// One line of a memo's text; pos is the top-left of the line.
struct TRmTextLine
{
    QPointF pos;
    QString text;
};

// A memo as placed on a page (units: hundredths of a millimetre from the
// paper's top-left corner).
struct TRmBox
{
    QRectF rect;
    int font = 0;
    Qt::Alignment align;
    bool wordWrap = false;
    bool clip = false;    // text wider or taller than the box
    QString text;
    std::vector<TRmTextLine> lines;
};

struct TRmRule
{
    QLineF line;
    double width = 20;
};

struct TRmPreparedPage
{
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF size; // units, turned
    std::vector<TRmBox> boxes;
    std::vector<TRmRule> rules;
};

// A band as rows of the Excel sheet: its memos by their place in the band.
struct TRmCell
{
    double left = 0;
    double top = 0;
    double width = 0;
    QString text;
    std::optional<double> number;
    QString numberFormat;
    bool bold = false;
};
struct TRmSheetRow
{
    int page = 0;
    std::vector<TRmCell> cells;
};

// A laid-out report: pages of boxes and rules, the fonts they use and the
// rows of the Excel sheet.
class TRmPrepared
{
public:
    std::vector<QFont> fonts; // pixel sizes in units
    std::vector<double> ascents; // of each font, in units
    std::deque<TRmPreparedPage> pages; // a deque: pages never move as more are added
    std::vector<TRmSheetRow> sheetRows;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // Draws one page; the painter maps units onto the device. With `text`,
    // the text goes through it, for a PDF's text layer.
    void drawPage(QPainter &painter, int page, TRmPdfText *text = nullptr) const;
    // Maps units onto a device of that resolution.
    static double deviceScale(double dpi) { return dpi / 2540.0; }

    struct Hit
    {
        int page = 0;
        int box = -1;
    };
    // The next box after `after` (box -1: from the page's start) whose text
    // holds the string; wraps round once. Nothing when no box holds it.
    std::optional<Hit> find(const QString &text, bool matchCase, Hit after) const;
};
