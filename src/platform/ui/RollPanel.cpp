#include "RollPanel.h"
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kBarTop("#9a6847");
const QColor kBarBottom("#6e4530");
const QColor kBarText("#fff6ea");
const QColor kBorder("#b99d7e");
} // namespace

RollPanel::RollPanel(const QString &caption, QWidget *parent) : QFrame(parent), caption_(caption)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(1, CaptionSize(), 1, 1);
    layout_->setSpacing(0);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("RollPanelClient"));
    layout_->addWidget(client_);

    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("RollButton"));
    button_->setAutoRaise(true);
    button_->setFixedSize(CaptionSize() - 4, CaptionSize() - 4);
    button_->setStyleSheet(QStringLiteral("QToolButton { padding: 0; min-height: 0; border: none; "
                                          "background: transparent; color: #fff6ea; }"
                                          "QToolButton:hover { background: rgba(255,255,255,60); }"));
    button_->hide();
    connect(button_, &QToolButton::clicked, this, [this] { SetRolled(!rolled_); });
    updateArrow();
}

void RollPanel::SetRollKind(RollKind kind)
{
    if (kind == kind_)
        return;
    if (rolled_)
        SetRolled(false);
    kind_ = kind;
    button_->setVisible(kind_ != NoRoll);
    updateArrow();
    placeButton();
}

void RollPanel::SetRolled(bool rolled)
{
    if (kind_ == NoRoll || rolled == rolled_)
        return;
    if (rolled) {
        savedMin_ = minimumSize();
        savedMax_ = maximumSize();
    }
    rolled_ = rolled;
    client_->setVisible(!rolled_);
    if (rolled_) {
        if (kind_ == Sideways)
            setFixedWidth(CaptionSize());
        else
            setFixedHeight(CaptionSize());
        layout_->setContentsMargins(0, 0, 0, 0);
    } else {
        setMinimumSize(savedMin_);
        setMaximumSize(savedMax_);
        layout_->setContentsMargins(1, CaptionSize(), 1, 1);
    }
    updateArrow();
    placeButton();
    update();
    emit RolledChanged(rolled_);
}

void RollPanel::SetContent(QWidget *content)
{
    if (!client_->layout()) {
        auto *l = new QVBoxLayout(client_);
        l->setContentsMargins(0, 0, 0, 0);
    }
    client_->layout()->addWidget(content);
}

void RollPanel::updateArrow()
{
    if (kind_ == Sideways)
        button_->setArrowType(rolled_ ? Qt::RightArrow : Qt::LeftArrow);
    else
        button_->setArrowType(rolled_ ? Qt::DownArrow : Qt::UpArrow);
}

void RollPanel::placeButton()
{
    const int inset = 2;
    if (upright())
        button_->move(inset, inset);
    else
        button_->move(width() - button_->width() - inset, inset);
}

void RollPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeButton();
}

void RollPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(kBorder);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect bar = upright() ? QRect(0, 0, CaptionSize(), height()) : QRect(0, 0, width(), CaptionSize());
    QLinearGradient shade(bar.topLeft(), upright() ? bar.topRight() : bar.bottomLeft());
    shade.setColorAt(0, kBarTop);
    shade.setColorAt(1, kBarBottom);
    p.fillRect(bar, shade);

    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(kBarText);
    const int buttonSpace = kind_ == NoRoll ? 0 : CaptionSize();
    if (upright()) {
        // Chinese reads well top to bottom: one character under the other.
        const int step = p.fontMetrics().height();
        int y = buttonSpace + 4;
        for (const QChar c : caption_) {
            if (y + step > height())
                break;
            p.drawText(QRect(0, y, CaptionSize(), step), Qt::AlignCenter, QString(c));
            y += step;
        }
    } else {
        p.drawText(bar.adjusted(8, 0, -buttonSpace - 4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(caption_, Qt::ElideRight, bar.width() - 12 - buttonSpace));
    }
}
