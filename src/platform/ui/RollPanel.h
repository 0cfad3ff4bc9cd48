#pragma once
#include <QFrame>

class QToolButton;
class QVBoxLayout;

// A panel with a caption bar and, on request, a roll button (the skin's
// expandable panel). Content goes into Client() (or SetContent).
//
// Rolling sideways shrinks the panel to a narrow upright bar of CaptionSize()
// pixels that shows the caption top to bottom; rolling vertically shrinks it
// to its caption bar. Either way the content is hidden, and unrolling gives
// back the size limits the panel had before (a host's fixed width or height).
// The roll button toggles the state; SetRolled sets it from code. Both emit
// RolledChanged when the state changes.
class RollPanel : public QFrame
{
    Q_OBJECT

public:
    enum RollKind { NoRoll, Sideways, Vertical };

    explicit RollPanel(const QString &caption = QString(), QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    // NoRoll hides the roll button (a rolled panel unrolls first).
    RollKind Kind() const { return kind_; }
    void SetRollKind(RollKind kind);
    bool Rolled() const { return rolled_; }
    void SetRolled(bool rolled);

    QWidget *Client() const { return client_; }
    // Puts the widget into the client area, filling it.
    void SetContent(QWidget *content);
    QToolButton *RollButton() const { return button_; }
    static int CaptionSize() { return 22; }

signals:
    void RolledChanged(bool rolled);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButton();
    void updateArrow();
    bool upright() const { return rolled_ && kind_ == Sideways; }

    QString caption_;
    RollKind kind_ = NoRoll;
    bool rolled_ = false;
    QSize savedMin_, savedMax_;
    QVBoxLayout *layout_;
    QWidget *client_;
    QToolButton *button_;
};
