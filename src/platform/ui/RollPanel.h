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

    QString Caption() const { return m_caption; }
    // NoRoll hides the roll button (a rolled panel unrolls first).
    RollKind Kind() const { return m_kind; }
    void SetRollKind(RollKind kind);
    bool Rolled() const { return m_rolled; }
    void SetRolled(bool rolled);

    QWidget *Client() const { return m_client; }
    // Puts the widget into the client area, filling it.
    void SetContent(QWidget *content);
    QToolButton *RollButton() const { return m_button; }
    static int CaptionSize() { return 22; }

signals:
    void RolledChanged(bool rolled);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButton();
    void updateArrow();
    bool upright() const { return m_rolled && m_kind == Sideways; }

    QString m_caption;
    RollKind m_kind = NoRoll;
    bool m_rolled = false;
    QSize m_savedMin, m_savedMax;
    QVBoxLayout *m_layout;
    QWidget *m_client;
    QToolButton *m_button;
};
