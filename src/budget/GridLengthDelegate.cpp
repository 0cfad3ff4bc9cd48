/*
 * Limits how many characters a grid cell's text editor accepts, by column.
 */
#include "GridLengthDelegate.h"
#include <QLineEdit>

QWidget *TGridLengthDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only line editors in columns listed in m_limits get a cap; other editors and columns keep
    // their defaults.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && m_limits.contains(index.column()))
        line->setMaxLength(m_limits.value(index.column()));
    return editor;
}
