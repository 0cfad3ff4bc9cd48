#include "FileDialogs.h"
#include "FileDialogTexts.h"
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <memory>

namespace {
FileDialogs::Hook &hook()
{
    static FileDialogs::Hook h;
    return h;
}

// Widens the dialog, never past its screen, until the list shows its sizes,
// types and dates whole beside the names (a name longer than Qt's own name
// column may still be cut).
void keepColumnsInView(QFileDialog *dialog, QTreeView *details)
{
    auto *later = new QTimer(dialog);
    later->setSingleShot(true);
    QObject::connect(later, &QTimer::timeout, dialog, [dialog, details] {
        if (!dialog->isVisible())
            return;
        const QHeaderView *header = details->header();
        const QAbstractItemView *view = details; // the content width is public here
        const int qtNames = details->fontMetrics().horizontalAdvance(QString(26, QLatin1Char('w')));
        int need = std::max(std::min(view->sizeHintForColumn(FileDialogTexts::Name), qtNames),
                            header->sectionSizeHint(FileDialogTexts::Name));
        for (int column : {FileDialogTexts::Size, FileDialogTexts::Type, FileDialogTexts::Date})
            need += header->isSectionHidden(column) ? 0 : header->sectionSize(column);
        const int missing = need - details->viewport()->width();
        const int frame = dialog->frameGeometry().width() - dialog->width();
        const int room = dialog->screen()->availableGeometry().width() - frame;
        if (missing > 0 && dialog->width() < room)
            dialog->resize(std::min(dialog->width() + missing, room), dialog->height());
    });
    QObject::connect(details->header(), &QHeaderView::sectionResized, later, [later] { later->start(0); });
}

// The list's sizes, types and dates in Chinese whatever the system locale
// (through the default QLocale), each as wide as its texts; the names take
// the width left.
void showTextsWhole(QFileDialog *dialog)
{
    auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details)
        return;
    // A new model resets the columns: the ones hidden and the sort order that
    // Qt remembered stand.
    QHeaderView *header = details->header();
    const QByteArray remembered = header->saveState();
    dialog->setProxyModel(new FileDialogTexts(dialog));
    header->restoreState(remembered);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(FileDialogTexts::Name, QHeaderView::Stretch);
    for (int column : {FileDialogTexts::Size, FileDialogTexts::Type, FileDialogTexts::Date})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    keepColumnsInView(dialog, details);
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
    // Qt's own dialog on every desktop: in Chinese and the program's look.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    showTextsWhole(dialog);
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
