/*
 * Holds a report's template, datasets, formats, title and paper override, and lays them out into
 * pages, either all at once or with the first page now and the rest on a worker thread.
 * PrepareFirstPage fills a Background with copies of the inputs, ContinuePreparing starts its
 * thread, Prepared joins it and moves the result in, and WhenPrepared sets up a queued callback
 * for when it ends. Each member that can change the inputs stops a running worker first. ExportPdf
 * and ExportXlsx go through Prepared, so they wait for the whole report; Draw works on the pages
 * it is given.
 */
#include "RmReport.h"
#include "RmError.h"
#include "RmLayout.h"
#include "RmPdfText.h"
#include "RmPreviewForm.h"
#include "RmTempTarget.h"
#include "RmXlsxExport.h"
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

// The fields above the mutex are written before the thread starts or by the worker alone, and the
// owner reads them only after join. The mutex covers done, context and notify, which the worker's
// end and WhenPrepared may touch at the same time.
struct TRmReport::Background
{
    // What the worker lays out: its own, read by it alone.
    TRmTemplate report;
    QHash<QString, TRmDataSet> data;
    TRmFormats formats;
    QString title;
    std::optional<QPageLayout> paper;
    // The former layout's pages, dropped by the worker: freeing a long
    // report's boxes would hold up the first page.
    std::deque<TRmPreparedPage> formerPages;
    std::vector<TRmSheetRow> formerRows;
    // Set by stopBackground and handed to the layout through setCancel; a Cancelled exception ends
    // the thread without any notice.
    std::atomic<bool> cancel{false};
    TRmPrepared result;
    // Any other exception is kept here and rethrown on the owner's thread by Prepared.
    std::exception_ptr failure;
    std::mutex mutex; // guards the rest
    bool done = false;
    QObject *context = nullptr;
    std::function<void()> notify;
    std::thread worker; // started by ContinuePreparing
};

TRmReport::TRmReport() = default;

TRmReport::~TRmReport()
{
    stopBackground();
}

// Sets the cancel flag and then joins, so the worker is gone before the Background it refers to is
// freed; a worker that never started is simply dropped together with its copies.
void TRmReport::stopBackground()
{
    if (!m_background)
        return;
    m_background->cancel = true;
    if (m_background->worker.joinable())
        m_background->worker.join();
    m_background.reset();
}

void TRmReport::SetTitle(const QString &title)
{
    stopBackground();
    m_title = title;
}

void TRmReport::AttachDataSet(const QString &name, const TRmDataSet &data)
{
    stopBackground();
    m_data.insert(name, data);
}

TRmFormats &TRmReport::Formats()
{
    stopBackground();
    return m_formats;
}

void TRmReport::SetPageLayout(const std::optional<QPageLayout> &layout)
{
    stopBackground();
    m_paper = layout;
}

void TRmReport::LoadFromFile(const QString &fileName)
{
    stopBackground();
    m_template = TRmTemplate::load(fileName);
}

void TRmReport::LoadFromData(const QByteArray &data)
{
    stopBackground();
    m_template = TRmTemplate::parse(data);
}

// Stops the worker because the returned pointer lets the caller edit the template; the match is
// case-insensitive, covers memos only, and returns the first one in page and band order.
TRmObject *TRmReport::FindObject(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    stopBackground();
    for (TRmPage &p : m_template.pages)
        for (TRmBand &b : p.bands)
            for (TRmObject &o : b.objects)
                if (o.kind == TRmObject::Kind::Memo && o.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &o;
    return nullptr;
}

bool TRmReport::SetMemoText(const QString &name, const QString &text)
{
    TRmObject *memo = FindObject(name);
    if (!memo)
        return false;
    memo->text = TRmMemoText::literal(text);
    return true;
}

void TRmReport::DeletePage(int index)
{
    stopBackground();
    if (index >= 0 && index < m_template.pages.size())
        m_template.pages.removeAt(index);
}

QPageLayout TRmReport::FirstPageLayout() const
{
    if (m_paper)
        return *m_paper;
    const TRmPage page = m_template.pages.isEmpty() ? TRmPage() : m_template.pages.front();
    // The template's margins are in its own units and are converted to millimetres here.
    return QPageLayout(page.pageSize, page.orientation, page.margins / Rm::kUnitsPerMm, QPageLayout::Millimeter);
}

const TRmPrepared &TRmReport::PrepareReport()
{
    if (!loaded())
        throw ERmError(QStringLiteral("报表没有模板"));
    stopBackground();
    // The former pages are freed before the new layout runs, so the two are not held at once.
    m_prepared = TRmPrepared();
    m_prepared = TRmLayout(m_template, m_data, m_formats, m_title, m_paper).run();
    return m_prepared;
}

void TRmReport::PrepareFirstPage()
{
    if (!loaded())
        throw ERmError(QStringLiteral("报表没有模板"));
    stopBackground();
    // The former result is set aside: if the first run completes the report, it is freed when this
    // returns; otherwise its pages go to the worker, which frees them.
    TRmPrepared former = std::exchange(m_prepared, TRmPrepared());
    bool complete = false;
    m_prepared = TRmLayout(m_template, m_data, m_formats, m_title, m_paper).runFirstPage(complete);
    // complete means the first run covered the whole report, so no Background is made and
    // Preparing() stays false.
    if (complete)
        return;
    // The whole report is laid out again, page 1 too: it costs one page and
    // keeps a single layout that gives every page and its totals. The worker
    // lays out its own copies of the template, the rows and the settings, so
    // that nothing the caller changes afterwards reaches it.
    m_background = std::make_unique<Background>();
    Background &b = *m_background;
    b.formerPages = std::move(former.pages);
    b.formerRows = std::move(former.sheetRows);
    b.report = m_template;
    for (auto it = m_data.cbegin(); it != m_data.cend(); ++it)
        b.data.insert(it.key(), it.value().Snapshot());
    b.formats = m_formats;
    b.title = m_title;
    b.paper = m_paper;
}

void TRmReport::ContinuePreparing() const
{
    // A joinable thread means the worker has already started, so repeated calls, one per paint, do
    // nothing.
    if (!m_background || m_background->worker.joinable())
        return;
    Background &b = *m_background;
    // Captures b by reference; it stays alive because stopBackground and Prepared join the thread
    // before freeing it.
    b.worker = std::thread([&b] {
        b.formerPages.clear();
        b.formerRows.clear();
        try {
            TRmLayout layout(b.report, b.data, b.formats, b.title, b.paper);
            layout.setCancel(&b.cancel);
            b.result = layout.run();
        } catch (const TRmLayout::Cancelled &) {
            return;
        } catch (...) {
            b.failure = std::current_exception();
        }
        // Under the lock, a WhenPrepared call running at the same time either sees done and posts
        // its callback itself, or has its callback posted here.
        const std::lock_guard lock(b.mutex);
        b.done = true;
        if (b.context)
            QMetaObject::invokeMethod(b.context, b.notify, Qt::QueuedConnection);
    });
}

const TRmPrepared &TRmReport::Prepared() const
{
    if (m_background) {
        ContinuePreparing();
        // Taking ownership first leaves Preparing() false even when the layout failed; m_prepared
        // then keeps the first page only.
        const std::unique_ptr<Background> b = std::move(m_background);
        b->worker.join();
        if (b->failure)
            std::rethrow_exception(b->failure); // the first page stays
        m_prepared = std::move(b->result);
    }
    return m_prepared;
}

void TRmReport::WhenPrepared(QObject *context, std::function<void()> done)
{
    if (!m_background) {
        // With no layout pending, done is still queued rather than called, so it always runs after
        // this returns.
        if (context && done)
            QMetaObject::invokeMethod(context, done, Qt::QueuedConnection);
        return;
    }
    Background &b = *m_background;
    const std::lock_guard lock(b.mutex);
    b.context = context;
    b.notify = std::move(done);
    if (b.done && context)
        QMetaObject::invokeMethod(context, b.notify, Qt::QueuedConnection);
}

void TRmReport::ShowPreparedReport(QWidget *parent)
{
    TRmPreviewForm preview(*this, parent);
    preview.setWindowModality(Qt::ApplicationModal);
    preview.exec();
}

void TRmReport::Draw(const TRmPrepared &prepared, QPagedPaintDevice &device, int first, int last, TRmPdfText *text)
{
    // A last of -1 or past the end means the last page; for example, first 0 and last -1 on 3
    // pages draw pages 0 to 2, and first > last draws nothing.
    if (last < 0 || last >= prepared.pageCount())
        last = prepared.pageCount() - 1;
    first = std::max(0, first);
    if (first > last)
        return;
    auto layoutOf = [&](int i) {
        const TRmPreparedPage &p = prepared.pages[i];
        return QPageLayout(p.pageSize, p.orientation, QMarginsF(0, 0, 0, 0));
    };
    device.setPageLayout(layoutOf(first));
    QPainter painter;
    if (!painter.begin(&device))
        throw ERmError(QStringLiteral("无法开始打印"));
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            // Each page is given its own paper, with no margins, before its newPage.
            device.setPageLayout(layoutOf(i));
            device.newPage();
        }
        painter.resetTransform();
        // The paint area starts at the paper's corner: margins are the template's.
        const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
        // The translation cancels the paint area's offset, and the scale turns layout units into
        // device pixels.
        painter.translate(-paint.topLeft());
        painter.scale(TRmPrepared::deviceScale(device.logicalDpiX()), TRmPrepared::deviceScale(device.logicalDpiY()));
        prepared.drawPage(painter, i, text);
    }
    painter.end();
}

void TRmReport::ExportPdf(const QString &fileName) const
{
    if (Prepared().pageCount() == 0)
        throw ERmError(QStringLiteral("报表没有可输出的页"));
    TRmTempTarget target(fileName);
    TRmPdfText text;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target.path());
        printer.setFullPage(true);
        printer.setDocName(m_title);
        printer.setCreator(QStringLiteral("Rezavuvir"));
        // Prepared() above has already waited, so m_prepared holds every page.
        Draw(m_prepared, printer, 0, -1, &text);
    }
    text.fixFile(target.path());
    target.commit();
}

void TRmReport::ExportXlsx(const QString &fileName) const
{
    if (!loaded())
        throw ERmError(QStringLiteral("报表没有模板"));
    // Waits for the worker so that two layouts never read the datasets at the same time.
    Prepared(); // the datasets are read by one layout at a time
    // The sheet needs the bands' values, not their layout: evaluated straight
    // from the template unless a row shows a page number.
    std::optional<std::vector<TRmSheetRow>> rows = TRmLayout(m_template, m_data, m_formats, m_title, m_paper).runSheet();
    // runSheet gives no rows when a row shows a page number; then a full layout supplies its sheet
    // rows.
    if (!rows)
        rows = TRmLayout(m_template, m_data, m_formats, m_title, m_paper).run().sheetRows;
    TRmXlsxExport::Write(*rows, m_title, fileName);
}
