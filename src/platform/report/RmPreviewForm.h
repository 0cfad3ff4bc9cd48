#pragma once
#include <QDialog>
#include <QPageLayout>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class TRmFindDialog;
class TRmPageView;
class TRmPrepared;
class TRmReport;

// The report's preview: the prepared pages with zoom (whole page, page width,
// 100%, in and out, Ctrl+wheel), page keys, find, page setup (then laid out
// again), print and save to Excel; Esc or "退出" closes it.
class TRmPreviewForm : public QDialog
{
    Q_OBJECT
public:
    enum class ZoomMode { WholePage, PageWidth, Fixed };

    // The report must be prepared, or its first page (PrepareFirstPage): the
    // rest then comes in when laid out. It is laid out again after page setup.
    explicit TRmPreviewForm(TRmReport &report, QWidget *parent = nullptr);
    ~TRmPreviewForm() override;

    // Stand-ins for the dialogs the buttons open (tests set them).
    using PageSetupHook = std::function<std::optional<QPageLayout>(QWidget *, const QPageLayout &)>;
    static void setPageSetupHook(PageSetupHook hook);

    void setZoomMode(ZoomMode mode);
    void setZoom(double zoom);
    double zoom() const;
    int currentPage() const;
    void showPage(int page);
    // Finds the next memo holding the text from the last hit; a message when none does.
    bool findNext(const QString &text, bool matchCase);
    TRmFindDialog *findDialog() const { return m_find; }
    TRmPageView *pageView() const { return m_view; }
    // True while pages after the first are still being laid out.
    bool preparing() const;

    // Prints through the program's printer interface, after its print dialog:
    // without an installed printer the dialog offers the PDF file alone;
    // "没有安装打印机！" only where not even that can be written. A paper
    // chosen there other than the pages' own takes each page whole, scaled
    // into its printable area.
    void printReport();
    // Lays the report out on the paper chosen; a paper or margins without
    // room for the bands is refused with a message, the former paper standing.
    void pageSetup();
    // Asks for the file (".xlsx" added when the name has none) and whether to
    // replace the file of that name when it exists.
    void saveToExcel();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Waits for the pages still being laid out and shows them; false, after
    // its message, when the layout failed (the first page stays).
    bool wholeReport();
    void applyZoomMode();
    void updateStatus();

    TRmReport &m_report;
    TRmPageView *m_view;
    QScrollArea *m_scroll;
    QLabel *m_status;
    TRmFindDialog *m_find;
    ZoomMode m_mode = ZoomMode::WholePage;
};
