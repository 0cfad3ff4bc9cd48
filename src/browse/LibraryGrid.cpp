#include "LibraryGrid.h"
#include <QHeaderView>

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
