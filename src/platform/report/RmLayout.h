#pragma once
#include "RmDataSet.h"
#include "RmFormats.h"
#include "RmPrepared.h"
#include "RmTemplate.h"
#include <QFontMetricsF>
#include <QHash>
#include <atomic>
#include <map>
#include <optional>

// Lays a template out over its datasets into pages: bands stretched to their
// text, page headers, footers and column headers on every page, titles,
// column headers and group headers kept with the first row after them, sums,
// and "page n of m" filled in a second pass. A band taller than a page is cut
// over pages, the block's column headers repeated on each.
class TRmLayout
{
public:
    // Reports longer than this are refused rather than laid out.
    static constexpr int kMaxPages = 5000;

    TRmLayout(const TRmTemplate &report, const QHash<QString, TRmDataSet> &data, const TRmFormats &formats,
              const QString &title, const std::optional<QPageLayout> &paper);
    ~TRmLayout();
    // Throws ERmError for a dataset or field the template names and the data lacks.
    TRmPrepared run();
    // The first page alone, its page totals shown as "…" (the whole report
    // gives them); complete tells whether the report has no other page.
    TRmPrepared runFirstPage(bool &complete);
    // Thrown by run() when the cancel flag is set.
    struct Cancelled
    {
    };
    // A flag that, once set, stops run() with Cancelled at the next page.
    void setCancel(const std::atomic<bool> *cancel) { m_cancel = cancel; }
    // The rows of the Excel sheet alone: the same bands evaluated in the same
    // order, without measuring text or breaking pages. Nothing when a row
    // shows a page number, which only the laid-out pages can give.
    std::optional<std::vector<TRmSheetRow>> runSheet();

private:
    struct Image; // a band rendered, before it is placed
    struct Group
    {
        QString field;
        int fieldIndex = -1;
        const TRmBand *header = nullptr;
        const TRmBand *footer = nullptr;
        int start = 0;
        int end = 0;
    };
    struct Scope
    {
        QString dataSet;
        int from = 0;
        int to = -1;
    };

    void layoutPage(const TRmPage &page);
    void layoutBlock(const TRmPage &page, const TRmBand &master);
    void layoutDetails(const TRmPage &page, const QString &master, int masterRow);
    void closeGroup(Group &g, const QString &dataSet, int lastRow);

    Image render(const TRmBand &band, bool sheetRow = true);
    // Breaks the box's text into lines for its width; returns the text's height.
    double breakText(TRmBox &box) const;
    // Puts the lines into the box's height by its vertical alignment.
    void positionLines(TRmBox &box, double textHeight) const;
    void append(Image &image);
    Image split(Image &image, double height) const;
    void place(Image image);
    // Places the images on one page, or, when they are taller than a page,
    // cuts the last with the others above its first part; then the block's
    // column headers in `repeat` head every page that follows.
    void placeTogether(std::vector<Image> images, const std::vector<const TRmBand *> *repeat = nullptr);
    // The body's height on a new page, below its headers.
    double freshRoom() const;
    void startPage();
    void finishPage();
    void newPage();
    void cut(Image &image);

    QString evaluate(const TRmMemoText &text, const TRmFormat **single, QVariant *singleValue);
    qint64 sum(const QString &dataSet, const QString &field);
    const TRmDataSet &dataSet(const QString &name) const;
    int fieldOf(const QString &dataSet, const QString &field) const;
    int fontIndex(const TRmObject &memo);
    // The memo's font at another size (the measuring font's pixels).
    int fontIndex(const TRmObject &memo, int measured);
    // A number is never cut: one wider than its box takes the largest
    // smaller size of its font that holds it on one line.
    void fitNumber(TRmBox &box, const TRmObject &memo);
    void resolvePages(const QString &count);

    const TRmTemplate &m_report;
    const QHash<QString, TRmDataSet> &m_data;
    const TRmFormats &m_formats;
    QString m_title;
    std::optional<QPageLayout> m_paper;

    TRmPrepared m_out;
    std::vector<QFont> m_measureFonts;
    std::vector<QFontMetricsF> m_metrics; // of the measuring fonts
    // Texts repeat over a report (units, captions, amounts): each is shaped
    // once per font, and each wrapped paragraph broken once per font and width.
    mutable std::vector<QHash<QString, double>> m_widths; // by font
    mutable QHash<QString, std::vector<std::pair<QString, double>>> m_wrapped;
    double textWidth(int font, const QString &text) const;
    double lineHeight(int font) const;
    QHash<QString, int> m_fontKeys;
    QHash<const TRmObject *, int> m_objectFonts;
    // Field index and format of each value of the template, found once.
    struct Resolved
    {
        int field = -1;
        const TRmFormat *format = nullptr;
        const TRmDataSet *data = nullptr;
        const int *row = nullptr; // the dataset's current row, in m_rows
    };
    QHash<const TRmMemoText::Segment *, Resolved> m_resolved;
    Resolved resolve(const TRmMemoText::Segment &segment);
    std::map<QString, int> m_rows; // current row of each dataset; nodes stay put for Resolved::row
    mutable QHash<QString, int> m_fieldCache;
    QHash<QString, qint64> m_reportSums;
    std::optional<Scope> m_scope;

    bool m_sheetOnly = false; // rows of the sheet only, no pages
    bool m_firstPageOnly = false;
    const std::atomic<bool> *m_cancel = nullptr;
    bool m_needsPages = false; // a sheet row shows a page number

    // The page being filled.
    const TRmPage *m_page = nullptr;
    QSizeF m_paperSize;
    QMarginsF m_margins;
    double m_y = 0;
    double m_bodyBottom = 0;
    bool m_hasContent = false;
    bool m_inPageBand = false;
    double m_bodyTop = 0; // below the page headers
    std::vector<const TRmBand *> m_repeat; // column headers of the block being filled
    std::vector<Image> m_keep; // titles waiting for the band after them
    // Boxes whose text holds a page number or count, by page; filled in at the end.
    std::vector<std::pair<int, int>> m_pending;
};
