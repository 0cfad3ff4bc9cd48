#pragma once
#include "ScrollBoxFrame.h"
#include <QColor>
#include <QList>
#include <functional>

class QLabel;

// A column of clickable text rows, 30 pixels high and as wide as the scroll
// box, over background shapes that show the selected row. Hosts fill it with
// Clear, AddItem for each entry and one Arrange, then select row 0.
class TItemListFrame : public TScrollBoxFrame
{
    Q_OBJECT

public:
    // sender: the row's label; id: the item's id.
    using TSelectEvent = std::function<void(QObject *sender, int id)>;

    explicit TItemListFrame(QWidget *parent = nullptr);

    // Appends a row (label "ItemLabel<n>" with the id as its Tag, shape
    // "BackShape<n>", n counted from 1); does not arrange, and the row shows
    // from the next arrangement on.
    void AddItem(int id, const QString &text);
    // Frees every row and arranges once. The selected index stays: it counts as
    // none while it lies outside the rows.
    void Clear();
    // Highlights row index and reports it as a click would; an index outside
    // the rows does nothing.
    void SelectIndex(int index);
    void SetOnSelect(TSelectEvent callback) { m_onSelect = std::move(callback); }
    // Colour of the selected row, for rows added and selections made afterwards.
    void SetHighlightColor(const QColor &color) { m_highlightColor = color; }
    // 0 left, 1 right, 2 centre; for rows added afterwards.
    void SetLabelAlignment(int alignment);
    // Index of the first row whose label has this object name, -1 when none.
    int IndexOfLabelName(const QString &name) const;
    // Click on a row's label: moves the highlight and calls the host.
    void LabelClick(QObject *sender);

    int Count() const { return int(m_labels.size()); }
    int SelectedIndex() const { return m_selectedIndex; }
    QLabel *Label(int index) const { return m_labels.value(index); }
    QWidget *Shape(int index) const { return m_shapes.value(index); }
    // Whether row index's shape is painted, and in which colour.
    bool IsHighlighted(int index) const;
    QColor ShapeColor(int index) const;
    // The id a row's label carries.
    static int TagOf(const QObject *label);

protected:
    QSize LayoutChildren(int clientWidth) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setShapeFill(int index, bool solid);

    QList<QLabel *> m_labels;
    QList<QWidget *> m_shapes;
    int m_selectedIndex = 0;
    QColor m_highlightColor = Qt::black;
    Qt::Alignment m_labelAlignment = Qt::AlignLeft;
    TSelectEvent m_onSelect;
};
