#include "FileDialogs.h"
#include <QFileDialog>
#include <QListView>
#include <memory>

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

QString FileDialogs::Filter(const QString &textsAndPatterns)
{
    const QStringList parts = textsAndPatterns.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1].split(QLatin1Char(';')).join(QLatin1Char(' ')));
    return entries.join(QStringLiteral(";;"));
}

QFileDialog *FileDialogs::Create(QWidget *parent, const Request &request)
{
    auto *dialog = new QFileDialog(parent, request.title, request.suggested, request.filter);
    // Qt reads the patterns in brackets; the text before them is what the
    // program shows, and it already names the patterns.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    switch (request.mode) {
    case OpenFiles: dialog->setFileMode(QFileDialog::ExistingFiles); break;
    case OpenFile: dialog->setFileMode(QFileDialog::ExistingFile); break;
    case SaveFile:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        break;
    }
    if (!request.selectedFilter.isEmpty())
        dialog->selectNameFilter(request.selectedFilter);
    // Qt's own dialog: its places list is as wide as its longest name
    // ("计算机" was cut to one character).
    if (auto *places = dialog->findChild<QListView *>(QStringLiteral("sidebar")))
        places->setMinimumWidth(places->sizeHintForColumn(0) + 2 * places->frameWidth() + 8);
    return dialog;
}

QStringList FileDialogs::run(QWidget *parent, const Request &request)
{
    if (hook())
        return hook()(request);
    std::unique_ptr<QFileDialog> dialog(Create(parent, request));
    return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
}

QStringList FileDialogs::Open(QWidget *parent, const QString &title, const QString &filter,
                              const QString &selectedFilter)
{
    return run(parent, {OpenFiles, title, filter, selectedFilter, {}});
}

QString FileDialogs::OpenOne(QWidget *parent, const QString &title, const QString &filter)
{
    return run(parent, {OpenFile, title, filter, {}, {}}).value(0);
}

QString FileDialogs::Save(QWidget *parent, const QString &title, const QString &filter, const QString &suggested)
{
    return run(parent, {SaveFile, title, filter, {}, suggested}).value(0);
}
