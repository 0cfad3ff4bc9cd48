#pragma once
#include "TpPictureSource.h"
#include <QWidget>
#include <functional>

class QScrollArea;
class QScrollBar;
class QToolButton;
class TransitionPicture;

// The picture viewer: one full-size picture of the picture table brought in
// with a transition, zoomed, scrolled and printed, over a tool bar with the
// previous, next and exit buttons that the host wires up. The frame knows no
// list of pictures; hosts step through theirs with the callbacks.
class TTpBrowserFrame : public QWidget
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TTpBrowserFrame(QWidget *parent = nullptr);

    // Loads picture TpID full size at its own size, with a random transition.
    // A missing row, a kind other than 1..3 or bytes that do not decode leave
    // the view empty.
    void ShowPicture(int TpID);

    void SetPrevVisible(bool flag);
    void SetNextVisible(bool flag);
    void SetExitVisible(bool flag);
    void SetPrevEnabled(bool flag);
    void SetNextEnabled(bool flag);
    // A button whose callback is unset does nothing.
    void SetOnPrev(TNotifyEvent callback) { m_onPrev = std::move(callback); }
    void SetOnNext(TNotifyEvent callback) { m_onNext = std::move(callback); }
    void SetOnExit(TNotifyEvent callback) { m_onExit = std::move(callback); }

    // Zoom: "放大" by 1.25 up to past three times the loaded height, "缩小" by
    // 0.8 down to below a third of it, "实际大小" back to the picture's size.
    void Enlarge();
    void Reduce();
    void ActualSize();
    // Prints the picture as shown; messages when there is no printer or it
    // does not fit the paper.
    void PrintPicture();
    void CenterPicture();
    void ArrangeToolbar();
    // A positive delta scrolls up by the bar's small change, any other down.
    void FrameMouseWheel(int delta);

    // Loaded size: the picture control's size right after the last loading.
    int LoadedHeight() const { return m_loadedHeight; }
    int LoadedWidth() const { return m_loadedWidth; }
    bool PrevVisibleFlag() const { return m_prevVisible; }
    bool NextVisibleFlag() const { return m_nextVisible; }
    bool ExitVisibleFlag() const { return m_exitVisible; }
    bool PrevEnabledFlag() const { return m_prevEnabled; }
    bool NextEnabledFlag() const { return m_nextEnabled; }

    QScrollArea *sbParent;
    TransitionPicture *PicShow1;
    QScrollBar *bsSkinScrollBar_V;
    QScrollBar *bsSkinScrollBar_H;
    QWidget *ToolBar;
    QToolButton *BtnPrev, *BtnNext, *BtnActual, *BtnZoomOut, *BtnZoomIn, *BtnPrint, *BtnExit;

    static constexpr int kToolBarHeight = 36;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The kind and full-size bytes of picture TpID; false when there is no row.
    static bool FetchPicture(int TpID, int &kind, QByteArray &bytes);
    void DisplayGraphic(int kind, const QByteArray &bytes);
    void clearView();
    void FrameResize();
    QToolButton *addButton(const char *name, const QString &hint, int image);
    void zoomTo(QSize size);
    // The scroll box resets its bars' steps whenever it lays them out.
    void keepSteps();

    QWidget *m_client;  // what the scroll box scrolls; the picture sits in it
    // The picture shown, printed from its own bytes; m_reduced when the
    // screen holds a smaller copy stretched to the picture's own size.
    TTpPictureSource m_source;
    bool m_reduced = false;
    int m_loadedHeight = 0;
    int m_loadedWidth = 0;
    TNotifyEvent m_onExit;
    bool m_nextVisible = true, m_prevVisible = true, m_exitVisible = true;
    TNotifyEvent m_onNext, m_onPrev;
    bool m_nextEnabled = true, m_prevEnabled = true;
};
