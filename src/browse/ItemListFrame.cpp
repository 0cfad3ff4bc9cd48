/*
 * Builds a selectable column of text rows on top of TScrollBoxFrame. AddItem creates a plain-text
 * label and a background shape widget for each row, kept at the same index in m_labels and
 * m_shapes. LayoutChildren stacks them, and Clear removes them in pairs. A left-button release on
 * a label reaches eventFilter, which maps the label back to its index by object name and calls
 * SelectIndex. That clears the previous row's shape, fills the new one with the highlight colour
 * and passes the label and its Tag id to the host's callback.
 */
#include "ItemListFrame.h"
#include "TileLayout.h"
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
// Dynamic property names: the row id on each label, and on each shape whether it is filled and in
// which colour.
const char *const kTag = "Tag";
const char *const kSolid = "fillSolid";
const char *const kColor = "fillColor";
} // namespace

TItemListFrame::TItemListFrame(QWidget *parent)
    : TScrollBoxFrame(parent, QStringLiteral("ItemListFrame"), {5, 100}, true, {31, 31})
{
    setStyleSheet(QStringLiteral("QScrollArea#sbParent { background-color: #fffaf3; }"));
    // Rows read like the skin's links: walnut, terracotta and underlined under
    // the mouse.
    Client()->setStyleSheet(QStringLiteral(
        "#sbParentClient { background-color: #fffaf3; }"
        "QWidget[backShape=\"true\"] { background: transparent; }"
        "QLabel { color: #4a3426; font-size: 13px; }"
        "QLabel:hover { color: #a4522a; text-decoration: underline; }"));
}

void TItemListFrame::SetLabelAlignment(int alignment)
{
    // Any value other than 1 or 2, negative ones included, gives left alignment.
    switch (alignment) {
    case 1:
        m_labelAlignment = Qt::AlignRight;
        break;
    case 2:
        m_labelAlignment = Qt::AlignHCenter;
        break;
    default:
        m_labelAlignment = Qt::AlignLeft;
        break;
    }
}

void TItemListFrame::AddItem(int id, const QString &text)
{
    // Names count from 1 and follow the current size, so after Clear they start again at
    // ItemLabel1; ids are not checked for duplicates.
    const int n = Count() + 1;

    // Plain text: a click on a row opens nothing, whatever the text holds.
    auto *label = new QLabel(Client());
    label->setObjectName(QStringLiteral("ItemLabel%1").arg(n));
    label->setProperty(kTag, id);
    label->setTextFormat(Qt::PlainText);
    label->setText(QStringLiteral("  ") + text + QStringLiteral("  "));
    label->setAlignment(m_labelAlignment | Qt::AlignVCenter);
    label->setCursor(Qt::PointingHandCursor);
    // Mouse releases on the label go to this frame's eventFilter first.
    label->installEventFilter(this);

    auto *shape = new QWidget(Client());
    shape->setObjectName(QStringLiteral("BackShape%1").arg(n));
    shape->setProperty("backShape", true);
    // The shape starts clear but already records the current highlight colour, so ShapeColor
    // reports a colour before any selection.
    shape->setProperty(kColor, m_highlightColor);
    shape->setProperty(kSolid, false);
    // Lowered below its siblings so the label created just before paints on top of it.
    shape->lower();

    m_labels.append(label);
    m_shapes.append(shape);
}

QSize TItemListFrame::LayoutChildren(int clientWidth)
{
    int y = 0;
    for (int i = 0; i < Count(); ++i) {
        QLabel *label = m_labels[i];
        // Every row spans the full client width; its top comes from TileLayout by index.
        Place(label, QRect(0, TileLayout::ItemRowTop(i), clientWidth, TileLayout::kItemRowHeight));
        // The shape leaves the label's first row and column of pixels uncovered.
        Place(m_shapes[i], QRect(label->x() + 1, label->y() + 1, label->width() - 1, label->height() - 1));
        // After the loop y is the bottom of the last label, so an empty list reports a content
        // height of 0.
        y = label->y() + label->height();
    }
    return {clientWidth, y};
}

void TItemListFrame::Clear()
{
    {
        ResizeDetached detached(*this);
        while (!m_labels.isEmpty()) {
            // A host may clear the list from inside a row's click.
            m_labels.last()->removeEventFilter(this);
            // Labels and shapes come off the ends together, which keeps both lists the same
            // length.
            Dispose(m_labels.takeLast());
            Dispose(m_shapes.takeLast());
        }
    }
    // Runs once, after the guard above has gone out of scope.
    Arrange();
}

int TItemListFrame::IndexOfLabelName(const QString &name) const
{
    // Names are reused after Clear, so a stale name can match whichever row now bears it.
    for (int i = 0; i < Count(); ++i)
        if (m_labels[i]->objectName() == name)
            return i;
    return -1;
}

bool TItemListFrame::IsHighlighted(int index) const
{
    const QWidget *shape = Shape(index);
    // Shape uses QList::value, which gives nullptr for an index out of range, so such an index
    // counts as not highlighted; ShapeColor likewise returns an invalid QColor.
    return shape && shape->property(kSolid).toBool();
}

QColor TItemListFrame::ShapeColor(int index) const
{
    const QWidget *shape = Shape(index);
    return shape ? shape->property(kColor).value<QColor>() : QColor();
}

int TItemListFrame::TagOf(const QObject *label)
{
    // A null label, or one without a Tag property, gives 0.
    return label ? label->property(kTag).toInt() : 0;
}

void TItemListFrame::setShapeFill(int index, bool solid)
{
    QWidget *shape = m_shapes[index];
    if (solid)
        shape->setProperty(kColor, m_highlightColor);
    shape->setProperty(kSolid, solid);
    // A clear shape paints nothing at all.
    shape->setAttribute(Qt::WA_StyledBackground, solid);
    // QColor::name gives "#rrggbb", so red yields "background-color: #ff0000;".
    shape->setStyleSheet(solid ? QStringLiteral("background-color: %1;").arg(m_highlightColor.name()) : QString());
}

void TItemListFrame::LabelClick(QObject *sender)
{
    // The row is found by object name, not by pointer.
    const int index = sender ? IndexOfLabelName(sender->objectName()) : -1;
    if (index < 0)
        return;  // a row already taken away
    SelectIndex(index);
}

void TItemListFrame::SelectIndex(int index)
{
    if (index < 0 || index >= Count())
        return;
    // The old index is cleared only while it is still a row: after Clear and two new rows, an old
    // index 4 is simply replaced.
    if (m_selectedIndex >= 0 && m_selectedIndex < Count())
        setShapeFill(m_selectedIndex, false);
    m_selectedIndex = index;
    // Selecting the row already selected fills it again and calls the host again.
    setShapeFill(index, true);
    QLabel *label = m_labels[index];
    // The callback is optional; without it a selection only moves the highlight.
    if (m_onSelect)
        m_onSelect(label, TagOf(label));
}

bool TItemListFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Only releases count, and only with the left button inside the label's own rectangle, so
    // pressing on a row and releasing elsewhere selects nothing.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *label = qobject_cast<QLabel *>(watched);
        // The cast matches the event type checked above.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (label && m_labels.contains(label) && mouse->button() == Qt::LeftButton
            && label->rect().contains(mouse->position().toPoint())) {
            LabelClick(label);
            // Returning true consumes the release, so the label never receives it.
            return true;
        }
    }
    // Other events and other watched objects go to the base class filter.
    return TScrollBoxFrame::eventFilter(watched, event);
}
