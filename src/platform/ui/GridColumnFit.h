#pragma once
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QVector>

class QTableView;

// Column widths of a grid that show its data, in the columns' order and with
// their titles. When data loads, each column widens to its content (up to
// kCap; never below its designed width or its title) and never narrows again,
// so moving through a budget does not make the columns jump. One column (the
// name column, or the last) takes the width left over. A column the user
// resized keeps the user's width. A cell whose text is still cut shows the
// whole text as a tooltip.
class GridColumnFit : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCap = 320;
    // Rows measured per column, from the first.
    static constexpr int kRowsMeasured = 300;

    // Fits the view's columns from now on (the model set, its designed widths
    // set). stretchColumn takes the spare width; -1: the last shown column.
    static GridColumnFit *Attach(QTableView *view, int stretchColumn = -1);
    // The fit of a view, when attached.
    static GridColumnFit *Of(const QTableView *view);

    // Widens the columns to the data now (a load schedules it by itself).
    void Fit();
    // Whether a fit is scheduled and has not run yet.
    bool Pending() const { return m_pending.isActive(); }
    void SetStretchColumn(int column);
    // The model gives its cells a text and nothing else that sizes them (an
    // alignment at most, the same down a column): a fit then measures each
    // text of a column once.
    void SetTextOnlyCells(bool textOnly) { m_textOnly = textOnly; }
    // The width a cell's whole text needs in its column.
    static int CellWidth(const QTableView *view, int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GridColumnFit(QTableView *view, int stretchColumn);
    // CellWidth in two steps: the view's cell style, then a cell measured in it.
    static QStyleOptionViewItem cellOption(const QTableView *view);
    static int cellWidth(const QTableView *view, const QStyleOptionViewItem &option, int row, int column);
    void spread();
    int stretchColumn() const;
    void setWidth(int column, int width);

    // The view, or null once it is gone or being destroyed: its children's
    // last events come while only its QWidget part is left.
    QTableView *view() const;

    QPointer<QObject> m_object;
    int m_stretch;
    QVector<int> m_fitted;  // per column: the width its content asked for
    QSet<int> m_user;       // columns the user resized
    bool m_textOnly = false;
    bool m_adjusting = false;
    bool m_dragging = false;
    QTimer m_pending;
};
