#include "FileDialogs.h"
#include <QFileDialog>

namespace {
FileDialogs::Hook &hook()
{
    static FileDialogs::Hook h;
    return h;
}
} // namespace

void FileDialogs::setHook(Hook h)
{
    hook() = std::move(h);
}

QStringList FileDialogs::run(QWidget *parent, const Request &request)
{
    if (hook())
        return hook()(request);
    QString selected = request.selectedFilter;
    switch (request.mode) {
    case OpenFiles:
        return QFileDialog::getOpenFileNames(parent, request.title, {}, request.filter, &selected);
    case OpenFile: {
        const QString name = QFileDialog::getOpenFileName(parent, request.title, {}, request.filter, &selected);
        return name.isEmpty() ? QStringList() : QStringList{name};
    }
    case SaveFile: {
        // The overwrite question is the caller's, in the program's own words.
        const QString name = QFileDialog::getSaveFileName(parent, request.title, {}, request.filter, &selected,
                                                          QFileDialog::DontConfirmOverwrite);
        return name.isEmpty() ? QStringList() : QStringList{name};
    }
    }
    return {};
}

QStringList FileDialogs::Open(QWidget *parent, const QString &title, const QString &filter,
                              const QString &selectedFilter)
{
    return run(parent, {OpenFiles, title, filter, selectedFilter});
}

QString FileDialogs::OpenOne(QWidget *parent, const QString &title, const QString &filter)
{
    return run(parent, {OpenFile, title, filter, {}}).value(0);
}

QString FileDialogs::Save(QWidget *parent, const QString &title, const QString &filter)
{
    return run(parent, {SaveFile, title, filter, {}}).value(0);
}
