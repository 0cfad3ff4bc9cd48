/*
 * Builds an editable QTableView over a ClientDataSetModel, with a popup menu and a click callback,
 * for the budget editor's grids.
 */
#include "BudgetGrid.h"
#include "GridLengthDelegate.h"
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

QTableView *TBudgetGrid::Make(QWidget *parent, const char *name, ClientDataSetModel *model,
                              ClientDataSetModel::Commit commit, int remarkColumn, QMenu *popup,
                              std::function<void()> onClick)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    model->setCommit(std::move(commit));
    model->bindView(grid);
    // The delegate is parented to the grid, which owns it; it limits only remarkColumn, to 200.
    grid->setItemDelegate(new TGridLengthDelegate({{remarkColumn, 200}}, grid));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->horizontalHeader()->setHighlightSections(false);
    // The clicked index is ignored; with parent as context, the connection ends when parent is
    // destroyed.
    QObject::connect(grid, &QTableView::clicked, parent, [onClick = std::move(onClick)] { onClick(); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, popup,
                     [grid, popup](const QPoint &at) { popup->popup(grid->viewport()->mapToGlobal(at)); });
    return grid;
}
