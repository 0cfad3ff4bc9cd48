#include "FileDialogTexts.h"
#include <QFileSystemModel>
#include <QLocale>

QVariant FileDialogTexts::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != Size && index.column() != Date))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    // Qt leaves the size of a folder, and of a row not yet read, blank.
    if (source.data(role).toString().isEmpty())
        return QString();
    return index.column() == Size ? QLocale().formattedDataSize(files->size(source))
                                  : QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
}
