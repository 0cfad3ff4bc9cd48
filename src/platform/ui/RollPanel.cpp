/*
 * Draws a framed panel with a shaded caption bar and an optional roll button. Rolling hides the
 * client widget and fixes one dimension to the bar's size. The constructor reserves the caption's
 * height as the layout's top margin; SetRolled swaps this for zero margins while rolled, and
 * restores the saved size limits when unrolled. updateArrow and placeButton run after each change
 * of kind, state or size. paintEvent draws the caption across the top, or one character per row
 * down the bar when rolled sideways.
 */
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

RollPanel::RollPanel(const QString &caption, QWidget *parent) : QFrame(parent), m_caption(caption)
{
    m_layout = new QVBoxLayout(this);
    // A top margin of CaptionSize() keeps the client below the painted bar, and 1 pixel on the
    // other sides leaves the border visible.
    m_layout->setContentsMargins(1, CaptionSize(), 1, 1);
    m_layout->setSpacing(0);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("RollPanelClient"));
    m_layout->addWidget(m_client);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("RollButton"));
    m_button->setAutoRaise(true);
    // Example: with CaptionSize() at 22 the button is 18x18, leaving a 2-pixel inset inside the
    // bar.
    m_button->setFixedSize(CaptionSize() - 4, CaptionSize() - 4);
    m_button->setStyleSheet(QStringLiteral("QToolButton { padding: 0; min-height: 0; border: none; "
                                          "background: transparent; color: #fff6ea; }"
                                          "QToolButton:hover { background: rgba(255,255,255,60); }"));
    // Stays hidden until SetRollKind sets a kind other than NoRoll.
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, [this] { SetRolled(!m_rolled); });
    updateArrow();
}

void RollPanel::SetRollKind(RollKind kind)
{
    if (kind == m_kind)
        return;
    // Unrolling first restores the saved limits, so the new kind starts from the panel's unrolled
    // size.
    if (m_rolled)
        SetRolled(false);
    m_kind = kind;
    m_button->setVisible(m_kind != NoRoll);
    updateArrow();
    placeButton();
}

void RollPanel::SetRolled(bool rolled)
{
    // A NoRoll panel never rolls; asking for the current state does nothing and emits nothing.
    if (m_kind == NoRoll || rolled == m_rolled)
        return;
    // Limits are saved only when rolling, before setFixedWidth or setFixedHeight overwrite them;
    // unrolling puts both back.
    if (rolled) {
        m_savedMin = minimumSize();
        m_savedMax = maximumSize();
    }
    m_rolled = rolled;
    m_client->setVisible(!m_rolled);
    if (m_rolled) {
        // Sideways fixes the width and Vertical fixes the height, leaving the other dimension
        // free; zero margins let the bar fill the panel.
        if (m_kind == Sideways)
            setFixedWidth(CaptionSize());
        else
            setFixedHeight(CaptionSize());
        m_layout->setContentsMargins(0, 0, 0, 0);
    } else {
        setMinimumSize(m_savedMin);
        setMaximumSize(m_savedMax);
        m_layout->setContentsMargins(1, CaptionSize(), 1, 1);
    }
    updateArrow();
    placeButton();
    update();
    emit RolledChanged(m_rolled);
}

void RollPanel::SetContent(QWidget *content)
{
    // The client's layout is created on first use, and later calls stack more widgets under the
    // earlier ones.
    if (!m_client->layout()) {
        auto *l = new QVBoxLayout(m_client);
        l->setContentsMargins(0, 0, 0, 0);
    }
    m_client->layout()->addWidget(content);
}

void RollPanel::updateArrow()
{
    // The arrow shows where the panel will go: left or up to roll, right or down to unroll.
    if (m_kind == Sideways)
        m_button->setArrowType(m_rolled ? Qt::RightArrow : Qt::LeftArrow);
    else
        m_button->setArrowType(m_rolled ? Qt::DownArrow : Qt::UpArrow);
}

void RollPanel::placeButton()
{
    const int inset = 2;
    // In the upright bar the button sits at its top; otherwise it sits at the right end of the
    // caption bar, which depends on the width.
    if (upright())
        m_button->move(inset, inset);
    else
        m_button->move(width() - m_button->width() - inset, inset);
}

void RollPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The button is placed again on every resize, because its right-aligned position follows the
    // width.
    placeButton();
}

void RollPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(kBorder);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // The bar is the left strip when upright and the top strip otherwise. The gradient runs across
    // the strip's 22-pixel side.
    const QRect bar = upright() ? QRect(0, 0, CaptionSize(), height()) : QRect(0, 0, width(), CaptionSize());
    QLinearGradient shade(bar.topLeft(), upright() ? bar.topRight() : bar.bottomLeft());
    shade.setColorAt(0, kBarTop);
    shade.setColorAt(1, kBarBottom);
    p.fillRect(bar, shade);

    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(kBarText);
    // Room for the button is kept only when a button is shown.
    const int buttonSpace = m_kind == NoRoll ? 0 : CaptionSize();
    if (upright()) {
        // Chinese reads well top to bottom: one character under the other.
        const int step = p.fontMetrics().height();
        int y = buttonSpace + 4;
        for (const QChar c : m_caption) {
            // Characters that would pass the bottom edge are dropped. Example: with 16-pixel lines
            // in a 100-pixel bar and a button, drawing starts at y 26 and fits 4 characters,
            // ending at y 90.
            if (y + step > height())
                break;
            p.drawText(QRect(0, y, CaptionSize(), step), Qt::AlignCenter, QString(c));
            y += step;
        }
    } else {
        // The text is elided to the bar width less 12 pixels and the button space; 12 matches the
        // 8-pixel left inset plus the 4-pixel right inset of the drawing rectangle.
        p.drawText(bar.adjusted(8, 0, -buttonSpace - 4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(m_caption, Qt::ElideRight, bar.width() - 12 - buttonSpace));
    }
}
