/*
 * Shows one picture from the picture table in a scroll box, above a tool bar of seven drawn
 * buttons. ShowPicture fetches the picture's kind and bytes, and DisplayGraphic turns them into a
 * screen image through a picture source. That image may be smaller than the picture's own size;
 * when it is, it is stretched back to that size. The transition control plays the picture in after
 * CenterPicture has placed it. Enlarge and Reduce resize the control relative to the height
 * recorded at loading, and ActualSize returns it to the picture's own size. Printing plans a
 * target rectangle from the printer and draws from m_source at that size.
 */
#include "TpBrowserFrame.h"
#include "DataMod.h"
#include "PrinterInterface.h"
#include "SingleTpFrame.h"
#include "SkinMessage.h"
#include "TpPrintPlan.h"
#include "TransitionPicture.h"
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int kButtonSize = 32;
// Each button is 32 pixels plus a 2-pixel gap.
constexpr int kButtonStep = 34;
constexpr int kButtonsWidth = 266;  // seven buttons, two pixels apart

// The tool bar's seven images, drawn in the skin's walnut.
QIcon buttonImage(int image)
{
    // Drawn at 24x24, the icon size that addButton sets.
    QPixmap pix(24, 24);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink("#6e4530");
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // A lens with a handle and a bar; the plus variant adds a vertical bar. Image 3 uses the plus,
    // image 4 the minus.
    auto magnifier = [&](bool plus) {
        p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
        p.drawLine(QPointF(15, 15), QPointF(21, 21));
        p.drawLine(QPointF(7, 10), QPointF(13, 10));
        if (plus)
            p.drawLine(QPointF(10, 7), QPointF(10, 13));
    };
    // A number outside 0..6 draws nothing and leaves a transparent icon.
    switch (image) {
    case 0:  // previous
    case 1: {  // next
        QPainterPath arrow;
        // For previous (dir -1) the triangle's tip is at x=6 and its base at x=18. For next, the
        // tip is at 18 and the base at 6.
        const double dir = image == 0 ? -1 : 1;
        arrow.moveTo(12 - 6 * dir, 5);
        arrow.lineTo(12 + 6 * dir, 12);
        arrow.lineTo(12 - 6 * dir, 19);
        arrow.closeSubpath();
        p.setBrush(QColor("#c8693a"));
        p.setPen(QPen(ink, 1.5));
        p.drawPath(arrow);
        break;
    }
    case 2:  // actual size
        p.drawRect(QRectF(3, 5, 18, 14));
        p.setFont(QFont(p.font().family(), 7, QFont::Bold));
        p.drawText(QRectF(3, 5, 18, 14), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    case 3: magnifier(true); break;
    case 4: magnifier(false); break;
    case 5:  // printer
        p.drawRect(QRectF(7, 3, 10, 6));
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        p.setBrush(QColor("#fffaf3"));
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case 6:  // exit
        p.drawRect(QRectF(4, 3, 11, 18));
        p.drawLine(QPointF(11, 12), QPointF(21, 12));
        p.drawLine(QPointF(18, 9), QPointF(21, 12));
        p.drawLine(QPointF(18, 15), QPointF(21, 12));
        break;
    }
    return QIcon(pix);
}

} // namespace

TTpBrowserFrame::TTpBrowserFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TpBrowserFrame"));
    setFocusPolicy(Qt::ClickFocus);
    resize(443, 277);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    sbParent = new QScrollArea(this);
    sbParent->setObjectName(QStringLiteral("sbParent"));
    sbParent->setFrameShape(QFrame::NoFrame);
    // Not resizable: the client keeps the size CenterPicture gives it, so scroll bars appear only
    // when the picture is larger than the viewport.
    sbParent->setWidgetResizable(false);
    sbParent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bsSkinScrollBar_V = sbParent->verticalScrollBar();
    bsSkinScrollBar_H = sbParent->horizontalScrollBar();
    bsSkinScrollBar_V->setObjectName(QStringLiteral("bsSkinScrollBar_V"));
    bsSkinScrollBar_H->setObjectName(QStringLiteral("bsSkinScrollBar_H"));
    // The scroll box resets its bars' steps whenever it lays them out.
    keepSteps();
    for (QScrollBar *bar : {bsSkinScrollBar_V, bsSkinScrollBar_H})
        // Queued: the scroll box sets its own page step right after the range.
        connect(bar, &QScrollBar::rangeChanged, this, &TTpBrowserFrame::keepSteps, Qt::QueuedConnection);
    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("sbParentClient"));
    sbParent->setWidget(m_client);
    PicShow1 = new TransitionPicture(m_client);
    PicShow1->setObjectName(QStringLiteral("PicShow1"));
    // Zero size, so nothing shows before the first picture is loaded.
    PicShow1->resize(0, 0);
    // Once a transition stops, the picture is placed again in the current view.
    connect(PicShow1, &TransitionPicture::Stopped, this, [this] { CenterPicture(); });
    layout->addWidget(sbParent, 1);

    ToolBar = new QWidget(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setFixedHeight(kToolBarHeight);
    ToolBar->setAttribute(Qt::WA_StyledBackground);
    ToolBar->setStyleSheet(QStringLiteral(
        "#ToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #efe2cf, stop:1 #dcc6a8);"
        " border-top: 1px solid #c9b79f; }"
        "#ToolBar QToolButton { border: 1px solid transparent; border-radius: 4px; background: transparent;"
        " padding: 0; min-height: 0; }"
        "#ToolBar QToolButton:hover { border-color: #c8693a; background: #fff3e6; }"
        "#ToolBar QToolButton:pressed { background: #e3c7a6; }"));
    layout->addWidget(ToolBar);
    BtnPrev = addButton("BtnPrev", QStringLiteral("前一个"), 0);
    BtnNext = addButton("BtnNext", QStringLiteral("下一个"), 1);
    BtnActual = addButton("BtnActual", QStringLiteral("实际大小"), 2);
    BtnZoomOut = addButton("BtnZoomOut", QStringLiteral("放大"), 3);
    BtnZoomIn = addButton("BtnZoomIn", QStringLiteral("缩小"), 4);
    BtnPrint = addButton("BtnPrint", QStringLiteral("打印图片"), 5);
    BtnExit = addButton("BtnExit", QStringLiteral("退出"), 6);
    // Previous, next and exit only forward to the host's callbacks, passing the button as sender.
    // The other four buttons act within the frame.
    connect(BtnPrev, &QToolButton::clicked, this, [this] {
        if (m_onPrev)
            m_onPrev(BtnPrev);
    });
    connect(BtnNext, &QToolButton::clicked, this, [this] {
        if (m_onNext)
            m_onNext(BtnNext);
    });
    connect(BtnExit, &QToolButton::clicked, this, [this] {
        if (m_onExit)
            m_onExit(BtnExit);
    });
    connect(BtnActual, &QToolButton::clicked, this, &TTpBrowserFrame::ActualSize);
    // The button named ZoomOut enlarges and the one named ZoomIn reduces, matching images 3 (plus)
    // and 4 (minus).
    connect(BtnZoomOut, &QToolButton::clicked, this, &TTpBrowserFrame::Enlarge);
    connect(BtnZoomIn, &QToolButton::clicked, this, &TTpBrowserFrame::Reduce);
    connect(BtnPrint, &QToolButton::clicked, this, &TTpBrowserFrame::PrintPicture);

    // Watching both the viewport and the picture lets entering either take focus, and lets the
    // viewport's wheel be handled here.
    sbParent->viewport()->installEventFilter(this);
    PicShow1->installEventFilter(this);
    // Places the buttons for the frame's starting size; resizeEvent places them again later.
    ArrangeToolbar();
}

QToolButton *TTpBrowserFrame::addButton(const char *name, const QString &hint, int image)
{
    auto *button = new QToolButton(ToolBar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(buttonImage(image));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    // Clicking a button does not take focus away from the frame.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kButtonSize, kButtonSize);
    return button;
}

void TTpBrowserFrame::SetPrevVisible(bool flag)
{
    // The flag keeps the requested state, which the button's own isVisible does not report while
    // the frame is hidden.
    m_prevVisible = flag;
    BtnPrev->setVisible(flag);
}

void TTpBrowserFrame::SetNextVisible(bool flag)
{
    m_nextVisible = flag;
    BtnNext->setVisible(flag);
}

void TTpBrowserFrame::SetExitVisible(bool flag)
{
    m_exitVisible = flag;
    BtnExit->setVisible(flag);
}

void TTpBrowserFrame::SetPrevEnabled(bool flag)
{
    m_prevEnabled = flag;
    BtnPrev->setEnabled(flag);
}

void TTpBrowserFrame::SetNextEnabled(bool flag)
{
    m_nextEnabled = flag;
    BtnNext->setEnabled(flag);
}

bool TTpBrowserFrame::FetchPicture(int TpID, int &kind, QByteArray &bytes)
{
    // With no database open the viewer simply shows nothing.
    if (!DM || !DM->ACon.isOpen())
        return false;
    // The picture ID is bound as a parameter. An empty result means there is no such row.
    const DbResult &row =
        DM->AQryTemp.open(QStringLiteral("SELECT TpLx, YsTp FROM TpZl WHERE TpID = ?"), {TpID});
    if (row.isEmpty())
        return false;
    kind = row.fieldByName(QStringLiteral("TpLx")).asInt();
    bytes = row.fieldByName(QStringLiteral("YsTp")).asBlob();
    return true;
}

void TTpBrowserFrame::ShowPicture(int TpID)
{
    int kind = 0;
    QByteArray bytes;
    // Any failure, whether no database, no row or no decoded image, ends in an empty view.
    if (FetchPicture(TpID, kind, bytes))
        DisplayGraphic(kind, bytes);
    else
        clearView();
}

void TTpBrowserFrame::clearView()
{
    // An empty view rather than the picture of an earlier opening.
    PicShow1->Finish();
    // Stretch off and auto-size on make the empty control report size 0 through the explicit
    // resize.
    PicShow1->SetStretch(false);
    PicShow1->SetAutoSize(true);
    PicShow1->SetPicture(QImage());
    PicShow1->resize(0, 0);
    m_source = {};
    m_reduced = false;
    m_loadedHeight = m_loadedWidth = 0;
    // With a zero-size picture the client takes the viewport's size and both bars go back to 0.
    CenterPicture();
}

void TTpBrowserFrame::DisplayGraphic(int kind, const QByteArray &bytes)
{
    // A picture above the screen budget is shown from a smaller copy,
    // stretched to its own size: zoom, scrolling and printing see it whole.
    const TTpPictureSource source(kind, bytes);
    const QImage image = source.ForScreen();
    if (image.isNull()) {
        clearView();
        return;
    }
    m_source = source;
    // For example, if ForScreen gives a 3000x2000 copy of a 6000x4000 picture, m_reduced is true.
    // The control is then stretched at 6000x4000, so zoom and the loaded size work in the
    // picture's own pixels.
    m_reduced = image.size() != source.OwnSize();
    // Ends any transition still running before the control's mode and picture change.
    PicShow1->Finish();
    PicShow1->SetAutoSize(!m_reduced);
    PicShow1->SetStretch(m_reduced);
    // Sized before the picture is set. With auto-size off, setting the picture keeps this size.
    if (m_reduced)
        PicShow1->resize(source.OwnSize());
    PicShow1->SetPicture(image);
    // A random style from 0 to kStyleCount - 1 for each loading.
    PicShow1->SetStyle(int(QRandomGenerator::global()->bounded(TransitionPicture::kStyleCount)));
    // Read after SetPicture. With auto-size it is the image's size; when reduced it is the own
    // size set above. Enlarge and Reduce are bounded by this height.
    m_loadedHeight = PicShow1->height();
    m_loadedWidth = PicShow1->width();
    // Placed before it comes in, so the transition plays where it will rest.
    CenterPicture();
    PicShow1->Execute();
}

void TTpBrowserFrame::CenterPicture()
{
    const QSize pic = PicShow1->size();
    // The scroll box first decides its bars for the picture, then the picture
    // is placed in what is left of it.
    m_client->resize(pic);
    const QSize view = sbParent->viewport()->size();
    // The client is at least the viewport, so a smaller picture can be centred in it. With a
    // 400x300 view and a 200x100 picture, the client is 400x300 and the picture sits at (100,
    // 100). An 800x100 picture gives an 800x300 client and a position of (0, 100).
    m_client->resize(std::max(view.width(), pic.width()), std::max(view.height(), pic.height()));
    // Every load, zoom and resize scrolls back to the top-left corner.
    bsSkinScrollBar_V->setValue(0);
    bsSkinScrollBar_H->setValue(0);
    PicShow1->move(std::max(0, (view.width() - pic.width()) / 2), std::max(0, (view.height() - pic.height()) / 2));
    // Reapplied because resizing the client can relayout the bars and reset their steps.
    keepSteps();
}

void TTpBrowserFrame::keepSteps()
{
    for (QScrollBar *bar : {bsSkinScrollBar_V, bsSkinScrollBar_H}) {
        // 50 pixels per wheel notch or arrow, 200 per page.
        bar->setSingleStep(50);
        bar->setPageStep(200);
    }
}

void TTpBrowserFrame::ArrangeToolbar()
{
    // Centres the button row. A bar narrower than kButtonsWidth gives a negative x0.
    const int x0 = (ToolBar->width() - kButtonsWidth) / 2;
    const int y = (ToolBar->height() - kButtonSize) / 2;
    int i = 0;
    for (QToolButton *button : {BtnPrev, BtnNext, BtnActual, BtnZoomOut, BtnZoomIn, BtnPrint, BtnExit})
        button->move(x0 + kButtonStep * i++, y);
}

void TTpBrowserFrame::zoomTo(QSize size)
{
    PicShow1->Finish();
    PicShow1->SetAutoSize(false);
    PicShow1->SetStretch(true);
    PicShow1->resize(size);
    CenterPicture();
}

void TTpBrowserFrame::Enlarge()
{
    // With a loaded height of 400, heights go 500, 625, 781, 976 and then 1220. After that, 1220 >
    // 1200 stops further steps.
    if (PicShow1->height() > 3 * m_loadedHeight)
        return;
    // Integer division truncates each side on its own, so the aspect ratio can drift by a pixel
    // per step.
    zoomTo(QSize(PicShow1->width() * 5 / 4, PicShow1->height() * 5 / 4));
}

void TTpBrowserFrame::Reduce()
{
    // With a loaded height of 400, heights go 320, 256, 204, 163 and then 130. After that, 3*130 =
    // 390 < 400 stops further steps.
    if (3 * PicShow1->height() < m_loadedHeight)
        return;
    zoomTo(QSize(PicShow1->width() * 4 / 5, PicShow1->height() * 4 / 5));
}

void TTpBrowserFrame::ActualSize()
{
    // Auto-size on means the picture is already at its own size, as it is after a load that was
    // not reduced.
    if (PicShow1->AutoSize())
        return;
    // A reduced picture reaches its own size by stretching the screen copy, since auto-size would
    // give the smaller copy's size.
    if (m_reduced) {
        if (PicShow1->size() != m_source.OwnSize())
            zoomTo(m_source.OwnSize());
        return;
    }
    PicShow1->Finish();
    PicShow1->SetStretch(false);
    PicShow1->SetAutoSize(true);
    CenterPicture();
}

void TTpBrowserFrame::PrintPicture()
{
    PrinterInterface &printer = PrinterInterface::Current();
    const QString title = QStringLiteral("图片浏览");
    const auto plan = [&] {
        // Without printers, the plan is made with no sizes. Otherwise it uses the size shown, the
        // printer's resolution and the portrait paper size.
        return printer.Printers().isEmpty() ? TTpPrintPlan::Make(false, {}, {}, {})
                                            : TTpPrintPlan::Make(true, PicShow1->size(), printer.Resolution(),
                                                                 printer.PortraitPaperSize());
    };
    // A job of its own: nothing of the book's or another print carries into it.
    printer.NewJob(title);
    // A picture that goes into a PDF file (no printer, or the last picture
    // print went into one) is printed once the file is asked for, when the
    // picture is known to fit; the paper chosen there is checked again.
    TTpPrintPlan chosen = plan();
    if (chosen.outcome == TTpPrintPlan::Print && !PicShow1->Picture().isNull()) {
        // If the file dialog is refused, nothing is printed and no message is shown.
        if (!printer.AskForFile(this, title))
            return;
        chosen = plan();
    }
    switch (chosen.outcome) {
    case TTpPrintPlan::NoPrinter:
        SkinMessage::MessageDlg(QStringLiteral("没有安装打印机！"), SkinMessage::Warning);
        return;
    case TTpPrintPlan::TooLarge:
        SkinMessage::MessageDlg(QStringLiteral("打印图片大小超出纸张范围！"), SkinMessage::Warning);
        return;
    case TTpPrintPlan::Print:
        break;
    }
    // An empty view has nothing to print.
    if (PicShow1->Picture().isNull())
        return;
    // The plan picks the orientation the picture fits in.
    printer.SetOrientation(chosen.orientation);
    // Printed from the picture's own bytes at the size the page takes.
    const QImage printed = m_source.ForTarget(chosen.target.size());
    // Falls back to the displayed image when the source yields nothing at that size.
    printer.StretchDraw(title, chosen.target, printed.isNull() ? PicShow1->Picture() : printed);
}

void TTpBrowserFrame::FrameMouseWheel(int delta)
{
    const int step = bsSkinScrollBar_V->singleStep();
    // setValue clamps to the bar's range, so scrolling past either end stays at that end.
    bsSkinScrollBar_V->setValue(bsSkinScrollBar_V->value() + (delta > 0 ? -step : step));
}

void TTpBrowserFrame::FrameResize()
{
    CenterPicture();
    ArrangeToolbar();
}

void TTpBrowserFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize centres the picture again and moves the buttons to the new middle.
    FrameResize();
}

void TTpBrowserFrame::wheelEvent(QWheelEvent *event)
{
    const QPoint d = event->angleDelta();
    // A wheel with only horizontal movement still scrolls the vertical bar.
    FrameMouseWheel(d.y() != 0 ? d.y() : d.x());
}

bool TTpBrowserFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Only the viewport and the picture are filtered; other events pass straight on.
    if (watched == sbParent->viewport() || watched == PicShow1) {
        switch (event->type()) {
        case QEvent::Enter:
            // sbParentMouseEnter, PicShow1MouseEnter: the wheel reaches the frame.
            setFocus(Qt::MouseFocusReason);
            break;
        case QEvent::Wheel:
            if (watched == sbParent->viewport()) {
                // One notch moves by the bar's small change, not the scroll box's own step.
                const QPoint d = static_cast<QWheelEvent *>(event)->angleDelta();
                FrameMouseWheel(d.y() != 0 ? d.y() : d.x());
                return true;
            }
            // A wheel over the picture is not consumed here.
            break;
        default:
            break;
        }
    }
    // The base returns false, so the event continues to its target.
    return QWidget::eventFilter(watched, event);
}
