#pragma once
#include <QHash>
#include <QStyledItemDelegate>

// Cell editor of the budget grids: a text column's editor takes no more
// characters than its database column holds.
class TGridLengthDelegate : public QStyledItemDelegate
{
public:
    TGridLengthDelegate(QHash<int, int> maxLengthByColumn, QObject *parent)
        : QStyledItemDelegate(parent), m_limits(std::move(maxLengthByColumn))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    QHash<int, int> m_limits;
};
