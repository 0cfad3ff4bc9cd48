#pragma once
#include <QIdentityProxyModel>

// The file dialog's rows as its views show them: the size and date columns in
// the default QLocale's words (Qt's file model writes them in the system
// locale's, English under C.UTF-8). The type column already follows the
// default QLocale (MIME comments) and Qt's translations.
class FileDialogTexts : public QIdentityProxyModel
{
public:
    enum Column { Name, Size, Type, Date };

    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
