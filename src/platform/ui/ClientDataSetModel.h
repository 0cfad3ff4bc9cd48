#pragma once
#include "ClientDataSet.h"
#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

class QTableView;

// One grid column over a dataset field. Display text and the committing of a
// typed value come from the caller (money, discounts and classes each show
// their own way); without them the field's plain text is shown and a typed
// value is written with edit, set, post.
struct GridColumn
{
    QString field;
    QString title;
    int width = 64;
    bool editable = false;
    bool visible = true;
    std::function<QString(const QVariant &)> text {};     // display text of a value
    std::function<QString(const QVariant &)> editText {}; // text the editor starts with
    Qt::Alignment alignment = {};                      // default: numbers right, others left
};

// The grids' table model over a ClientDataSet. It follows the dataset's
// signals (one reset after a held fill) and, once bound to a view, keeps the
// view's current row and the dataset's current row the same. A dataset that is
// destroyed first leaves the model empty (dataSet() null).
class ClientDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Called with (row, column, typed text) when an editable cell is committed;
    // returns whether the value was taken. A throw reaches the view's caller.
    using Commit = std::function<bool(int row, int column, const QString &text)>;

    ClientDataSetModel(ClientDataSet *dataSet, QList<GridColumn> columns, QObject *parent = nullptr);

    ClientDataSet *dataSet() const { return m_ds; }
    const GridColumn &column(int c) const { return m_columns.at(c); }
    int columnOf(const QString &field) const;
    void setCommit(Commit commit) { m_commit = std::move(commit); }

    // Sets the model on the view with the columns' widths and hidden columns,
    // rows 20 pixels high, and ties the current rows together. The columns
    // then fit their data (GridColumnFit); the name column (a field ending
    // in "Mc") takes the spare width, else the last column.
    void bindView(QTableView *view);
    // Ends an edit still open in the bound view as leaving the cell does: the
    // typed text is committed, the editor closed. False when the commit
    // refused the text; true with no editor open.
    bool CommitOpenEditor();
    // The plain text of a value of a field kind: numbers in decimal, a quantity
    // in its shortest exact form, a Boolean as a check mark.
    static QString plainText(FieldType type, const QVariant &v);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    FieldType typeOf(int column) const;
    bool defaultCommit(int row, int column, const QString &text);
    void followCurrent(int row);

    ClientDataSet *m_ds;
    QList<GridColumn> m_columns;
    Commit m_commit;
    QPointer<QTableView> m_view;
    bool m_syncing = false;
    bool m_lastCommit = true; // what the latest setData returned
};
