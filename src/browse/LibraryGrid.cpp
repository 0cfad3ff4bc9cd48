/*
 * Builds the read-only table used for library listings. On request it swaps the row header for a
 * narrow one that draws an arrow beside the current row. currentChanged keeps that arrow in step
 * by repainting the header each time the current index moves.
 */
#include "LibraryGrid.h"
#include <QHeaderView>
#include <QPainter>
#include <QPolygonF>

namespace {

// The row header of a grid: blank sections, an arrow on the current row.
class RowIndicator : public QHeaderView
{
public:
    explicit RowIndicator(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // The painter is shared by all sections, so the pen, brush and antialiasing set here are
        // undone at restore.
        painter->save();
        painter->fillRect(rect, palette().window());
        painter->setPen(palette().mid().color());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        // The header's parent is the table that ShowRowIndicator passes in; with any other parent
        // every section stays blank.
        const auto *view = qobject_cast<const QTableView *>(parentWidget());
        if (view && view->currentIndex().row() == logicalIndex) {
            const QPointF c = QRectF(rect).center();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette().text());
            // A right-pointing triangle 5.5 wide and 8 tall, centred in the section.
            painter->drawPolygon(QPolygonF{c + QPointF(-2.5, -4), c + QPointF(3, 0), c + QPointF(-2.5, 4)});
        }
        painter->restore();
    }
    QSize sectionSizeFromContents(int) const override { return {12, 20}; }
};

} // namespace

TLibraryGrid::TLibraryGrid(const QString &name, QWidget *parent) : QTableView(parent)
{
    setObjectName(name);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setAlternatingRowColors(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    QFont small = font();
    small.setPointSize(9);
    setFont(small);
    horizontalHeader()->setFont(small);
    setStyleSheet(QStringLiteral("QHeaderView::section { padding: 3px 1px; }"));
}

void TLibraryGrid::ShowRowIndicator()
{
    auto *header = new RowIndicator(this);
    // Copying the old header's default height keeps the rows the same height after the swap.
    header->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setFixedWidth(12);
    setVerticalHeader(header);
    header->show();
}

void TLibraryGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Without this repaint the arrow would stay on the previous row until the header next
    // repainted.
    verticalHeader()->viewport()->update();
}
