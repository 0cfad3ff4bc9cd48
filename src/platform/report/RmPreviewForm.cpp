/*
 * Shows a report's laid-out pages in a scrolling dialog, with a button bar for zoom, find, page
 * setup, printing and Excel export, and a label for the current page and zoom. The view starts on
 * the pages TRmReport has laid out so far. The rest of the layout is started after the view's
 * first paint, or at once when the form is not shown. When WhenPrepared's callback fires,
 * wholeReport swaps in the full pages and returns to the page that was current. Zoom is either
 * fitted (whole page or page width), which is recomputed on each resize, or fixed once a factor is
 * chosen. Find, print, Excel export, PageDown and End first call wholeReport, which waits for the
 * layout and reports a failure.
 */
#include "RmPreviewForm.h"
#include "FileDialogs.h"
#include <QFileInfo>
#include "RmError.h"
#include "RmFindDialog.h"
#include "RmPageView.h"
#include "RmPdfText.h"
#include "PrinterInterface.h"
#include "RmReport.h"
#include "RmSheetFit.h"
#include "SkinMessage.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// A function-local static, so one hook is shared by every preview form; an empty function means
// the real page-setup dialog is used.
TRmPreviewForm::PageSetupHook &pageSetupHook()
{
    static TRmPreviewForm::PageSetupHook hook;
    return hook;
}

// The factor of one zoom-in or zoom-out step and of one Ctrl+wheel notch; for example, 100% zoomed
// in once gives 125%, and zooming out once returns it to 100%.
constexpr double kZoomStep = 1.25;

} // namespace

// Replaces the hook for every form, including those already open; passing an empty function brings
// back the real dialog.
void TRmPreviewForm::setPageSetupHook(PageSetupHook hook) { pageSetupHook() = std::move(hook); }

TRmPreviewForm::TRmPreviewForm(TRmReport &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("RmPreviewForm"));
    // A report without a title gets a fixed caption.
    setWindowTitle(report.Title().isEmpty() ? QStringLiteral("预览") : report.Title());
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(4);
    // Builds a toolbar button with an object name so it can be looked up, and keeps keyboard focus
    // off it so key presses are not taken by the buttons.
    auto button = [&](const char *name, const QString &caption, auto slot) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button("BtnWholePage", QStringLiteral("整页"), [this] { setZoomMode(ZoomMode::WholePage); });
    button("BtnPageWidth", QStringLiteral("页宽"), [this] { setZoomMode(ZoomMode::PageWidth); });
    // Going through setZoom switches the mode to Fixed, so later resizes no longer refit the page.
    button("Btn100", QStringLiteral("100%"), [this] { setZoom(1.0); });
    // Each step multiplies the current zoom, whatever the mode; for example, 0.8 becomes 1.0 and
    // then 1.25.
    button("BtnZoomIn", QStringLiteral("放大"), [this] { setZoom(zoom() * kZoomStep); });
    button("BtnZoomOut", QStringLiteral("缩小"), [this] { setZoom(zoom() / kZoomStep); });
    bar->addSpacing(12);
    button("BtnFind", QStringLiteral("查找"), [this] {
        m_find->show();
        m_find->raise();
        m_find->activateWindow();
    });
    button("BtnPageSetup", QStringLiteral("页面设置"), [this] { pageSetup(); });
    button("BtnPrint", QStringLiteral("打印"), [this] { printReport(); });
    button("BtnSaveXls", QStringLiteral("保存为Excel"), [this] { saveToExcel(); });
    bar->addSpacing(12);
    // reject closes the dialog; the destructor then withdraws the layout callback.
    button("BtnExit", QStringLiteral("退出"), [this] { reject(); });
    bar->addStretch(1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LblStatus"));
    bar->addWidget(m_status);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new TRmPageView;
    // Only the pages laid out so far; the pointer is set again after each layout, since the report
    // may replace its result.
    m_view->setReport(&m_report.PreparedSoFar());
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    // The viewport's resizes refit the zoom and its Ctrl+wheel events change it, both in
    // eventFilter.
    m_scroll->viewport()->installEventFilter(this);
    // Scrolling can change the current page, so the status label is refreshed on each move.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateStatus(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    // A child of the preview, so that it works over the modal preview.
    m_find = new TRmFindDialog(this);
    // The find dialog's signal and F3 both pass its current text and case flag to findNext.
    connect(m_find, &TRmFindDialog::findNext, this, [this] { findNext(m_find->text(), m_find->matchCase()); });
    // The starting size; applyZoomMode fits against it now, and the viewport's own resize refits
    // once the layout gives the viewport its final size.
    resize(900, 700);
    applyZoomMode();
    // The first page shows now; the others, and the page totals, once laid
    // out. Their layout starts once the first page is painted, so that it
    // does not hold that up; at once when the preview is not on screen.
    m_report.WhenPrepared(this, [this] { wholeReport(); });
    // Paint events of the page view queue ContinuePreparing in eventFilter.
    m_view->installEventFilter(this);
    // Queued, so it runs once the event loop turns, by which time exec or show has made a shown
    // form visible; only a form left hidden starts the layout from here.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible())
                m_report.ContinuePreparing();
        },
        Qt::QueuedConnection);
}

TRmPreviewForm::~TRmPreviewForm()
{
    // A null context makes the report forget the callback, so a layout that ends later does not
    // post to this destroyed form.
    m_report.WhenPrepared(nullptr, {});
}

bool TRmPreviewForm::preparing() const
{
    return m_report.Preparing();
}

// Blocks in Prepared() until the worker ends. The current page is read first because setReport
// changes the page positions, and showPage returns to it afterwards. On ERmError the report is
// left with its first page only and is no longer preparing, so the view is still given the pages
// it holds.
bool TRmPreviewForm::wholeReport()
{
    if (!m_report.Preparing())
        return true;
    const int page = currentPage();
    bool ok = true;
    try {
        m_report.Prepared();
    } catch (const ERmError &e) {
        ok = false;
        SkinMessage::MessageDlg(e.message(), SkinMessage::Error);
    }
    m_view->setReport(&m_report.PreparedSoFar());
    showPage(page);
    return ok;
}

double TRmPreviewForm::zoom() const
{
    return m_view->zoom();
}

void TRmPreviewForm::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    applyZoomMode();
}

void TRmPreviewForm::setZoom(double zoom)
{
    // The page at the top before the change is scrolled back into place after it.
    const int page = currentPage();
    m_mode = ZoomMode::Fixed;
    m_view->setZoom(zoom);
    showPage(page);
}

// In the fit modes, the zoom is the room in the viewport divided by the current page's paper size
// in device pixels. For example, 800 px of room across a 600 px wide page gives 1.333 for
// PageWidth. WholePage also takes the height ratio, for example 600 / 900 = 0.667, and keeps the
// smaller of the two.
void TRmPreviewForm::applyZoomMode()
{
    const TRmPrepared &p = m_report.PreparedSoFar();
    // An empty report has no paper to fit, so, like Fixed mode, it only refreshes the label.
    if (m_mode == ZoomMode::Fixed || p.pageCount() == 0) {
        updateStatus();
        return;
    }
    const int page = currentPage();
    // The page index is clamped to the last page, in case the scroll position points past the
    // pages now laid out.
    const QSizeF paper = p.pages[std::min(page, p.pageCount() - 1)].size * TRmPrepared::deviceScale(m_view->logicalDpiX());
    // Room beside a vertical scroll bar, shown or not, so fitting does not make one appear.
    QSize room = m_scroll->viewport()->size() - QSize(2 * TRmPageView::kGap + 4, 2 * TRmPageView::kGap);
    if (!m_scroll->verticalScrollBar()->isVisible())
        room.rwidth() -= m_scroll->verticalScrollBar()->sizeHint().width();
    double z = room.width() / paper.width();
    if (m_mode == ZoomMode::WholePage)
        z = std::min(z, room.height() / paper.height());
    m_view->setZoom(z);
    showPage(page);
}

int TRmPreviewForm::currentPage() const
{
    // Probes one gap below the visible top, so the page counted is the one starting just below the
    // space above it.
    return m_view->pageAt(m_scroll->verticalScrollBar()->value() + TRmPageView::kGap);
}

void TRmPreviewForm::showPage(int page)
{
    const int count = m_report.PreparedSoFar().pageCount();
    if (count == 0)
        return;
    // Out-of-range requests are clamped, so PageUp on the first page and PageDown on the last page
    // stay where they are.
    page = std::clamp(page, 0, count - 1);
    // Leaves half a gap visible above the page's top edge.
    m_scroll->verticalScrollBar()->setValue(m_view->pageTop(page) - TRmPageView::kGap / 2);
    updateStatus();
}

void TRmPreviewForm::updateStatus()
{
    // The page shown is 1-based. The total is an ellipsis while the rest of the report is laid
    // out. The zoom is rounded, so 1.333 shows as 133%.
    m_status->setText(QStringLiteral("第 %1 页 / 共 %2 页    %3%")
                          .arg(currentPage() + 1)
                          .arg(m_report.Preparing() ? QStringLiteral("…")
                                                    : QString::number(m_report.PreparedSoFar().pageCount()))
                          .arg(qRound(zoom() * 100)));
}

bool TRmPreviewForm::findNext(const QString &text, bool matchCase)
{
    if (!wholeReport())
        return false;
    const TRmPrepared &p = m_report.PreparedSoFar();
    // With no previous hit, the search starts on the current page at item -1, before its first
    // item; otherwise it starts from the last hit, so repeated calls move forward.
    const auto from = m_view->hit().value_or(TRmPrepared::Hit{currentPage(), -1});
    const auto hit = p.find(text, matchCase, from);
    if (!hit) {
        // Clearing the highlight makes the next search start again from the current page.
        m_view->setHit(std::nullopt);
        SkinMessage::MessageDlg(QStringLiteral("没有找到“%1”。").arg(text), SkinMessage::Information);
        return false;
    }
    m_view->setHit(hit);
    if (hit->page != currentPage())
        showPage(hit->page);
    const QRect r = m_view->hitRect();
    // Keeps 40 px sideways and 60 px vertically around the hit, so it is not left at the edge of
    // the view.
    m_scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 40, r.height() / 2 + 60);
    updateStatus();
    return true;
}

void TRmPreviewForm::pageSetup()
{
    // The paper override if one is set, otherwise the paper of the template's first page.
    const QPageLayout current = m_report.FirstPageLayout();
    std::optional<QPageLayout> chosen;
    if (pageSetupHook()) {
        chosen = pageSetupHook()(this, current);
    } else {
        // The installed printer's own dialog when there is one, so that its papers are offered.
        PrinterInterface &installed = PrinterInterface::Current();
        installed.NewJob(m_report.Title());
        QPrinter local(QPrinter::HighResolution);
        // A local high-resolution printer is used when no printer is installed or the interface
        // has no native printer.
        QPrinter *printer = !installed.Printers().isEmpty() && installed.Native() ? installed.Native() : &local;
        printer->setPageLayout(current);
        QPageSetupDialog dialog(printer, this);
        dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
        if (dialog.exec() == QDialog::Accepted)
            chosen = printer->pageLayout();
    }
    if (!chosen)
        return;
    // The former override, which may be empty, is kept so it can be restored.
    const std::optional<QPageLayout> before = m_report.PageLayoutOverride();
    try {
        m_report.SetPageLayout(chosen);
        // A full synchronous layout, which also stops any background layout; m_prepared then holds
        // every page.
        m_report.PrepareReport();
    } catch (const ERmError &e) {
        // The margins left no room for the bands: the former paper stands.
        m_report.SetPageLayout(before);
        m_report.PrepareReport();
        SkinMessage::MessageDlg(e.message(), SkinMessage::Error);
    }
    m_view->setReport(&m_report.PreparedSoFar());
    // The new paper may change the page size, so the fit is worked out again.
    applyZoomMode();
    updateStatus();
}

void TRmPreviewForm::printReport()
{
    // Printing needs every page; a failed layout has already shown its message.
    if (!wholeReport())
        return;
    const TRmPrepared &prepared = m_report.PreparedSoFar();
    PrinterInterface &printer = PrinterInterface::Current();
    if (printer.Printers().isEmpty()) {
        SkinMessage::MessageDlg(QStringLiteral("没有安装打印机！"), SkinMessage::Warning);
        return;
    }
    if (prepared.pageCount() == 0)
        return;
    int first = 0, last = prepared.pageCount() - 1;
    printer.NewJob(m_report.Title());
    QPrinter *native = printer.Native();
    bool collate = true;
    // The paper the pages were laid out on, unless the dialog turns to another.
    printer.SetOrientation(prepared.pages[first].orientation);
    if (native) {
        native->setFullPage(true);
        native->setPageSize(prepared.pages[first].pageSize);
        native->setPageOrientation(prepared.pages[first].orientation);
        native->setDocName(m_report.Title());
        if (!PrinterInterface::PrintDialog(*native, this, prepared.pageCount()))
            return;
        if (native->printRange() == QPrinter::PageRange) {
            // The dialog's page numbers are 1-based; for example, pages 2 to 99 of a 5-page report
            // give first = 1 and last = 4.
            first = std::max(0, native->fromPage() - 1);
            last = std::min(last, native->toPage() - 1);
        }
        collate = native->collateCopies();
    }
    // The copy count is read after the dialog, so it includes any change made there.
    const int copies = printer.CopiesToDraw();
    // The pages in the order printed: copy by copy, or each page its copies together.
    std::vector<int> order;
    // For example, 2 copies of pages 0–1 collated give 0,1,0,1; uncollated, a single pass inserts
    // each page twice, giving 0,0,1,1.
    for (int i = 0; i < (collate ? copies : 1); ++i)
        for (int page = first; page <= last; ++page)
            order.insert(order.end(), collate ? 1 : size_t(copies), page);
    QPainter *painter = printer.BeginDoc(m_report.Title());
    if (!painter) {
        SkinMessage::MessageDlg(QStringLiteral("无法开始打印！"), SkinMessage::Warning);
        return;
    }
    // A print into a PDF file gets the text layer of an exported PDF.
    const QString pdfFile =
        native && native->outputFormat() == QPrinter::PdfFormat ? native->outputFileName() : QString();
    TRmPdfText text;
    const QSize dpi = printer.Resolution();
    // A page on another paper than its own is scaled whole onto the sheet.
    const QSizeF sheet = printer.PaperSize();
    const QRectF printable = printer.PrintableArea();
    try {
        for (size_t i = 0; i < order.size(); ++i) {
            // A new page is started before every page but the first; if that fails, drawing stops
            // and the document is still ended.
            if (i > 0 && !printer.NewPage())
                break;
            // Each page is mapped from its own paper size onto the sheet's printable area at the
            // printer's resolution.
            painter->setTransform(TRmSheetFit::place(prepared.pages[order[i]].size, sheet, printable, dpi));
            prepared.drawPage(*painter, order[i], pdfFile.isEmpty() ? nullptr : &text);
        }
    } catch (...) {
        printer.EndDoc();
        throw;
    }
    // A failed EndDoc, or output that is not a PDF file, ends here; otherwise the collected text
    // is written into the finished file.
    if (!printer.EndDoc() || pdfFile.isEmpty())
        return;
    try {
        text.fixFile(pdfFile);
    } catch (const ERmError &e) {
        SkinMessage::MessageDlg(e.message(), SkinMessage::Error);
    }
}

void TRmPreviewForm::saveToExcel()
{
    // The suggested file name is the title, or a fixed name when there is none, with the extension
    // added.
    const QString suggested = (m_report.Title().isEmpty() ? QStringLiteral("报表") : m_report.Title())
                              + QStringLiteral(".xlsx");
    QString name = FileDialogs::Save(this, QStringLiteral("保存为Excel文件"),
                                     FileDialogs::Filter(QStringLiteral("Excel 文件（*.xlsx）|*.xlsx")), suggested);
    // Cancelling the file dialog returns before waiting for the layout; a failed layout returns
    // after its message.
    if (name.isEmpty() || !wholeReport())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".xlsx");
    // Asked for the name that is written, extension and all.
    if (QFileInfo::exists(name)
        && SkinMessage::MessageDlg(QStringLiteral("文件已经存在，是否要覆盖？"), SkinMessage::Warning, SkinMessage::YesNo)
               != SkinMessage::mrYes)
        return;
    try {
        m_report.ExportXlsx(name);
    } catch (const ERmError &e) {
        SkinMessage::MessageDlg(e.message(), SkinMessage::Error);
    }
}

// PageUp and Home stay within the pages already laid out, so only PageDown and End wait. The page
// count is read after that wait.
void TRmPreviewForm::keyPressEvent(QKeyEvent *event)
{
    // Going past the first page waits for the others.
    if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_End)
        wholeReport();
    const int count = m_report.PreparedSoFar().pageCount();
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(currentPage() + 1); return;
    case Qt::Key_PageUp: showPage(currentPage() - 1); return;
    case Qt::Key_Home: showPage(0); return;
    // In an empty report this asks for page -1, which showPage ignores.
    case Qt::Key_End: showPage(count - 1); return;
    case Qt::Key_F3:
        // F3 repeats the search only when the find dialog already holds text.
        if (!m_find->text().isEmpty())
            findNext(m_find->text(), m_find->matchCase());
        return;
    default: break;
    }
    // The platform's Find shortcut only shows the dialog; unlike the button, it does not raise or
    // activate it.
    if (event->matches(QKeySequence::Find)) {
        m_find->show();
        return;
    }
    QDialog::keyPressEvent(event); // Esc closes
}

bool TRmPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    // After this paint, not during it.
    if (watched == m_view && event->type() == QEvent::Paint && m_report.Preparing())
        QMetaObject::invokeMethod(this, [this] { m_report.ContinuePreparing(); }, Qt::QueuedConnection);
    // The page area gets its size from the layout after the window's own
    // resize, at the first show too: the fit follows the area itself.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        applyZoomMode();
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // One wheel notch is 120 in angleDelta, so 240 gives two steps, a zoom of × 1.5625.
            // Smaller deltas divide to 0 and are ignored, but the event is still consumed.
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0)
                setZoom(zoom() * std::pow(kZoomStep, steps));
            // Returning true keeps a Ctrl+wheel from also scrolling the page area; a plain wheel
            // is passed on.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRmPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The window's resize refits at once; the viewport's own resize, seen in eventFilter, refits
    // again once the layout has given it its new size.
    applyZoomMode();
}
