#pragma once
#include "RmDataSet.h"
#include "RmFormats.h"
#include "RmPrepared.h"
#include "RmTemplate.h"
#include <QHash>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QPagedPaintDevice;
class TRmPdfText;
class QWidget;

// A report: a template loaded from a file, datasets attached by the names its
// bands use, memos set by name, then prepared into pages that are drawn on any
// paged device, saved as PDF or as an Excel sheet.
//
// A long report may be laid out first page first: PrepareFirstPage lays out
// page 1 at once and leaves the rest to a worker thread, so that a preview
// shows a page without waiting for them all. The worker starts on
// ContinuePreparing (a preview calls it once page 1 is painted, so that the
// two do not compete) or when the whole is waited for. It lays out its own
// copy of the template and of the datasets' rows, taken by PrepareFirstPage,
// so the caller may change or destroy its datasets meanwhile. Prepared() and
// everything that prints or saves wait for the whole; changing the report
// stops a layout still running.
class TRmReport
{
public:
    TRmReport();
    ~TRmReport();
    TRmReport(const TRmReport &) = delete;
    TRmReport &operator=(const TRmReport &) = delete;

    // Reads a template; the report keeps the last good one when this throws ERmError.
    void LoadFromFile(const QString &fileName);
    void LoadFromData(const QByteArray &data);
    bool loaded() const { return !m_template.pages.isEmpty(); }

    void SetTitle(const QString &title);
    const QString &Title() const { return m_title; }

    // The memo of that name, or nullptr.
    TRmObject *FindObject(const QString &name);
    // Sets the memo's text as it stands (no bracketed values); false when there is none.
    bool SetMemoText(const QString &name, const QString &text);

    // Datasets by name; the report refers to them until they are replaced.
    void AttachDataSet(const QString &name, const TRmDataSet &data);
    TRmFormats &Formats();

    int PageCount() const { return static_cast<int>(m_template.pages.size()); }
    // Removes a page of the loaded template; an index outside the pages does nothing.
    void DeletePage(int index);

    // Paper, orientation and margins for every page in place of the template's.
    void SetPageLayout(const std::optional<QPageLayout> &layout);
    const std::optional<QPageLayout> &PageLayoutOverride() const { return m_paper; }
    // The paper of the first template page (or the override), for page setup.
    QPageLayout FirstPageLayout() const;

    // Lays the report out; throws ERmError. The result stays until the next call.
    const TRmPrepared &PrepareReport();
    // Lays out the first page now and leaves the others to a worker thread,
    // over copies of the template and the datasets' rows as they stand now.
    // Throws ERmError for a fault of the first page.
    void PrepareFirstPage();
    // Starts the worker on the pages PrepareFirstPage left; nothing when it
    // has started or there are none.
    void ContinuePreparing() const;
    // The whole report as last prepared; waits for a layout still running and
    // throws the ERmError that stopped it.
    const TRmPrepared &Prepared() const;
    // The pages laid out so far, without waiting: the first alone while
    // Preparing(), its page totals shown as "…".
    const TRmPrepared &PreparedSoFar() const { return m_prepared; }
    bool Preparing() const { return m_background != nullptr; }
    // Calls done on context's thread once the layout left to the worker has
    // ended (then Prepared() no longer waits); a null context forgets it.
    void WhenPrepared(QObject *context, std::function<void()> done);

    // Shows the report as last prepared.
    void ShowPreparedReport(QWidget *parent = nullptr);

    // Draws the prepared pages first..last (0-based, inclusive; -1: the last),
    // the text through `text` when given.
    static void Draw(const TRmPrepared &prepared, QPagedPaintDevice &device, int first = 0, int last = -1,
                     TRmPdfText *text = nullptr);
    // The prepared report as a PDF file, through the printer's PDF output,
    // its text layer holding the text the pages show.
    void ExportPdf(const QString &fileName) const;
    // The report as one Excel sheet, its bands evaluated from the template and
    // datasets as they stand (no page layout is needed).
    void ExportXlsx(const QString &fileName) const;

private:
    TRmTemplate m_template;
    QString m_title;
    QHash<QString, TRmDataSet> m_data;
    TRmFormats m_formats;
    std::optional<QPageLayout> m_paper;
    mutable TRmPrepared m_prepared;
    struct Background; // the rest of the pages being laid out
    mutable std::unique_ptr<Background> m_background;
    // Ends a running layout, its pages dropped.
    void stopBackground();
};
