/*
 * Sizes a QTableView's columns to their content and gives the spare width to one column. Attach
 * creates one fitter per view, stores it in a view property, and installs filters on the view, its
 * viewport and the header viewport. Model changes and style or font changes restart a
 * zero-interval single-shot timer, so a burst of signals leads to one Fit after control returns to
 * the event loop. Fit only widens columns, recorded in m_fitted, then calls spread. spread sets
 * the stretch column from the viewport width. m_adjusting marks the fitter's own resizes so they
 * are never taken for the user's.
 */
#include "GridColumnFit.h"
#include <QAbstractItemModel>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolTip>
#include <algorithm>

namespace {
const char *const kProperty = "rzGridColumnFit";
} // namespace

GridColumnFit::GridColumnFit(QTableView *view, int stretchColumn)
    : QObject(view), m_object(view), m_stretch(stretchColumn)
{
    // A zero-interval single-shot timer runs Fit once after the current events, however often it
    // is restarted before then.
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &GridColumnFit::Fit);
}

GridColumnFit *GridColumnFit::Attach(QTableView *view, int stretchColumn)
{
    if (GridColumnFit *fit = Of(view)) {
        fit->SetStretchColumn(stretchColumn);
        return fit;
    }
    auto *fit = new GridColumnFit(view, stretchColumn);
    // Stored as a QObject pointer so Of can find it again; the fitter is parented to the view and
    // dies with it.
    view->setProperty(kProperty, QVariant::fromValue(static_cast<QObject *>(fit)));
    QHeaderView *header = view->horizontalHeader();
    header->setStretchLastSection(false); // the fit gives the spare width itself
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < header->count(); ++c)
        fit->m_fitted << view->columnWidth(c);
    if (QAbstractItemModel *model = view->model()) {
        // A new model after Attach is not connected; only the model present now schedules fits.
        const auto later = [fit] { fit->m_pending.start(); };
        connect(model, &QAbstractItemModel::modelReset, fit, later);
        connect(model, &QAbstractItemModel::rowsInserted, fit, later);
        connect(model, &QAbstractItemModel::layoutChanged, fit, later);
        connect(model, &QAbstractItemModel::dataChanged, fit, later);
    }
    connect(header, &QHeaderView::sectionResized, fit, [fit](int column, int, int) {
        // Only a resize made while a mouse button is down on the titles, and not by the fitter,
        // marks a column as the user's. Fit and spread leave such a column alone from then on.
        if (!fit->m_adjusting && fit->m_dragging)
            fit->m_user.insert(column);
    });
    view->installEventFilter(fit);
    view->viewport()->installEventFilter(fit);
    header->viewport()->installEventFilter(fit);
    fit->Fit();
    return fit;
}

GridColumnFit *GridColumnFit::Of(const QTableView *view)
{
    return qobject_cast<GridColumnFit *>(view->property(kProperty).value<QObject *>());
}

void GridColumnFit::SetStretchColumn(int column)
{
    m_stretch = column;
    spread();
}

int GridColumnFit::CellWidth(const QTableView *view, int row, int column)
{
    return cellWidth(view, cellOption(view), row, column);
}

QStyleOptionViewItem GridColumnFit::cellOption(const QTableView *view)
{
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.font = view->font();
    option.fontMetrics = QFontMetrics(view->font());
    option.widget = view;
    return option;
}

int GridColumnFit::cellWidth(const QTableView *view, const QStyleOptionViewItem &option, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    // One pixel is added for the grid line when the grid is shown.
    return view->itemDelegateForIndex(index)->sizeHint(option, index).width() + (view->showGrid() ? 1 : 0);
}

void GridColumnFit::Fit()
{
    if (!view() || !view()->model())
        return;
    QHeaderView *header = view()->horizontalHeader();
    const int count = header->count();
    // Columns added after Attach start from the header's default size.
    while (m_fitted.size() < count)
        m_fitted << header->defaultSectionSize();
    const int rows = std::min(view()->model()->rowCount(), kRowsMeasured);
    view()->ensurePolished();
    // The guard is restored when Fit returns, so sectionResized ignores every width set in
    // between.
    QScopedValueRollback guard(m_adjusting, true);
    const QStyleOptionViewItem option = cellOption(view()); // one for every cell measured
    const QAbstractItemModel *model = view()->model();
    QHash<QString, int> byText; // a column's widths by text, for text-only cells
    for (int c = 0; c < count; ++c) {
        if (header->isSectionHidden(c) || m_user.contains(c))
            continue;
        int content = 0;
        byText.clear();
        for (int r = 0; r < rows; ++r) {
            if (!m_textOnly) {
                content = std::max(content, cellWidth(view(), option, r, c));
                continue;
            }
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
            // With text-only cells each distinct text in a column is measured once; repeats reuse
            // the cached width.
            auto width = byText.constFind(text);
            if (width == byText.cend())
                width = byText.insert(text, cellWidth(view(), option, r, c));
            content = std::max(content, *width);
        }
        content = std::min(content, kCap);
        // The cap limits only the content; the old fitted width and the title's hint can still
        // exceed kCap, and the max means a column never narrows.
        m_fitted[c] = std::max({m_fitted[c], header->sectionSizeHint(c), content});
        setWidth(c, m_fitted[c]);
    }
    spread();
}

int GridColumnFit::stretchColumn() const
{
    const QHeaderView *header = view()->horizontalHeader();
    if (m_stretch >= 0 && m_stretch < header->count() && !header->isSectionHidden(m_stretch))
        return m_stretch;
    // Fallback: the rightmost visible column in visual order, returned as its logical index; -1
    // when every column is hidden.
    for (int v = header->count() - 1; v >= 0; --v)
        if (!header->isSectionHidden(header->logicalIndex(v)))
            return header->logicalIndex(v);
    return -1;
}

QTableView *GridColumnFit::view() const
{
    return qobject_cast<QTableView *>(m_object.data());
}

void GridColumnFit::spread()
{
    if (!view())
        return;
    const int stretch = stretchColumn();
    // The user's width on the stretch column wins, and without a fitted entry there is no floor to
    // respect.
    if (stretch < 0 || m_user.contains(stretch) || stretch >= m_fitted.size())
        return;
    QHeaderView *header = view()->horizontalHeader();
    int others = 0;
    for (int c = 0; c < header->count(); ++c)
        if (c != stretch && !header->isSectionHidden(c))
            others += header->sectionSize(c);
    QScopedValueRollback guard(m_adjusting, true);
    // Example: viewport 800, other columns 500, fitted 120 gives 300; with others at 750 it stays
    // 120 and the view scrolls.
    setWidth(stretch, std::max(m_fitted[stretch], view()->viewport()->width() - others));
}

void GridColumnFit::setWidth(int column, int width)
{
    // Setting only on a change avoids needless sectionResized signals and relayouts.
    if (view()->columnWidth(column) != width)
        view()->setColumnWidth(column, width);
}

bool GridColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    if (!view())
        return false;
    QHeaderView *header = view()->horizontalHeader();
    if (watched == header->viewport()) {
        // A resize while a button is down on the titles is the user's.
        if (event->type() == QEvent::MouseButtonPress)
            m_dragging = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_dragging = false;
        return false;
    }
    if (watched == m_object && (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange
                              || event->type() == QEvent::Polish)) {
        m_pending.start(); // titles and texts measure differently in the skin's font
        return false;
    }
    if (watched != view()->viewport())
        return false;
    if (event->type() == QEvent::Resize) {
        spread();
    } else if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = view()->indexAt(help->pos());
        const QRect cell = view()->visualRect(index);
        // The tooltip appears only when the cell is narrower than its text needs. Returning true
        // in both branches keeps the view's own tooltip handling from running.
        if (index.isValid() && CellWidth(view(), index.row(), index.column()) > cell.width()) {
            QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), view()->viewport(), cell);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return false;
}
