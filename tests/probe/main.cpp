// Starts as the program does, then writes on standard output what start-up
// left behind, one "key=value" line each:
//   locale                           the C library's locale and a multibyte
//                                    round trip of Chinese text
//   files <folder> <filter> <title>  the file dialog's rows over the folder
//                                    and whether every column shows them whole
//   pagesetup                        whether the page setup dialog's number
//                                    boxes (paper size, margins) show their
//                                    arrows
// The dialog looked at is kept as a picture under REZAVUVIR_SHOT_DIR when set.
#include "FileDialogs.h"
#include "GuardedApplication.h"
#include "ProgramSetup.h"
#include <QAbstractProxyModel>
#include <QAbstractSpinBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTreeView>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void say(const QString &key, const QString &value)
{
    std::printf("%s=%s\n", key.toUtf8().constData(), value.toUtf8().constData());
}

// Named after the system locale: the environment's, not the default QLocale.
void keep(QWidget *window, const QString &name)
{
    if (const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR"); !dir.isEmpty())
        window->grab().save(QDir(QString::fromLocal8Bit(dir))
                                .filePath(QStringLiteral("%1-%2.png").arg(name, QLocale::system().name())));
}

int reportLocale()
{
    say(QStringLiteral("ctype"), QString::fromLatin1(std::setlocale(LC_CTYPE, nullptr)));
    const char text[] = "奎洛玛软件";
    wchar_t wide[16] = {};
    char back[64] = {};
    const std::size_t chars = std::mbstowcs(wide, text, 16);
    const std::size_t bytes = chars == 5 ? std::wcstombs(back, wide, sizeof back) : std::size_t(-1);
    say(QStringLiteral("roundtrip"), bytes == std::strlen(text) && std::strcmp(back, text) == 0
                                         ? QStringLiteral("yes") : QStringLiteral("no"));
    return 0;
}

// Columns whose texts do not fit, or that reach past the list's right edge.
QStringList cutColumns(const QTreeView *list)
{
    const QAbstractItemView *view = list; // the content width is public here
    const QHeaderView *header = list->header();
    QStringList cut;
    for (int c = 0; c < header->count(); ++c) {
        const int need = std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
        const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
        if (header->sectionSize(c) < need || right > list->viewport()->width())
            cut << QStringLiteral("%1:%2<%3,%4>%5").arg(c).arg(header->sectionSize(c)).arg(need).arg(right)
                       .arg(list->viewport()->width());
    }
    return cut;
}

int reportFiles(const QString &folder, const QString &filter, const QString &title)
{
    std::unique_ptr<QFileDialog> dialog(
        FileDialogs::Create(nullptr, {FileDialogs::OpenFile, title, FileDialogs::Filter(filter), {}, {}}));
    dialog->setDirectory(folder);
    auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list)
        return 2;
    dialog->show();
    const QAbstractItemModel *rows = list->model();
    const auto read = [&] {
        QStringList lines;
        const QModelIndex root = list->rootIndex();
        for (int r = 0; r < rows->rowCount(root); ++r) {
            QStringList cells;
            for (int c = 0; c < rows->columnCount(root); ++c)
                cells << rows->index(r, c, root).data().toString();
            if (cells.value(2).isEmpty()) // its type not read yet
                return QStringList();
            lines << cells.join(QLatin1Char('|'));
        }
        lines.sort();
        return lines;
    };
    QStringList lines;
    if (!QTest::qWaitFor([&] { return !(lines = read()).isEmpty(); }, 10000))
        return 3;
    for (const QString &line : lines)
        say(QStringLiteral("row"), line);
    const bool whole = QTest::qWaitFor([&] { return cutColumns(list).isEmpty(); }, 3000);
    say(QStringLiteral("whole"), whole ? QStringLiteral("yes") : cutColumns(list).join(QLatin1Char(' ')));
    // The picture once Qt has sorted the list, folders first.
    const auto *files = dialog->findChild<QFileSystemModel *>();
    const QAbstractProxyModel *proxy = dialog->proxyModel();
    const auto isDir = [&](int row) {
        const QModelIndex index = rows->index(row, 0, list->rootIndex());
        return files->isDir(proxy ? proxy->mapToSource(index) : index);
    };
    const auto sorted = [&] {
        for (int r = 1; r < rows->rowCount(list->rootIndex()); ++r)
            if (!isDir(r - 1) && isDir(r))
                return false;
        return true;
    };
    if (QTest::qWaitFor(sorted, 3000))
        keep(dialog.get(), QStringLiteral("file-dialog"));
    return 0;
}

// Whether a number box shows its up and down arrows: a dark mark inside each
// button, clear of the button's frame.
bool showsArrows(QAbstractSpinBox *box)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QImage image = box->grab().toImage();
    for (const auto button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        const QRect inside = box->style()->subControlRect(QStyle::CC_SpinBox, &option, button, box).adjusted(3, 2, -3, -2);
        int darkest = 255;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        if (inside.isEmpty() || darkest >= 210)
            return false;
    }
    return true;
}

// The page setup dialog as the report preview opens it.
int reportPageSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    QPageSetupDialog dialog(&printer);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 3;
    int boxes = 0, arrows = 0;
    for (auto *box : dialog.findChildren<QAbstractSpinBox *>()) {
        if (!box->isVisible())
            continue;
        ++boxes;
        arrows += showsArrows(box);
    }
    say(QStringLiteral("numberboxes"), QString::number(boxes));
    say(QStringLiteral("witharrows"), QString::number(arrows));
    keep(&dialog, QStringLiteral("page-setup"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    ProgramSetup::BeforeApplication();
    GuardedApplication app(argc, argv);
    ProgramSetup::AfterApplication(app);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("locale"))
        return reportLocale();
    if (mode == QLatin1String("files") && args.size() == 4)
        return reportFiles(args[1], args[2], args[3]);
    if (mode == QLatin1String("pagesetup"))
        return reportPageSetup();
    return 2;
}
