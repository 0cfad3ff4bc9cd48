#pragma once
#include <QTableView>

// The read-only grids of the libraries: whole rows selected, no editing,
// column titles, columns the user can widen, 9-point text as designed.
class TLibraryGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TLibraryGrid(const QString &name, QWidget *parent = nullptr);

    // A narrow column before the first that marks the current row with an
    // arrow (call after the model is set).
    void ShowRowIndicator();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};
