// The picture library's grid against what a Qt developer would pick: a folder
// of 2,000 (then 200) pictures, timed from the query to the first paint, in the
// library window and in a QListView in icon mode over a list model of the same
// thumbnails. Prints both times and their ratio (target: at most 2 at 2,000).
#include "DataMod.h"
#include "Database.h"
#include "LazyFolderTree.h"
#include "Schema.h"
#include "Skin.h"
#include "SqlExtensions.h"
#include "TpListFrame.h"
#include "TpSearchResultForm.h"
#include "Transaction.h"
#include "uPubDefine.h"
#include "uPubutils.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// These ids match the MlID values buildLibrary inserts (f + 1). Folder 3 gets no pictures.
constexpr int kBigFolder = 1;
constexpr int kSmallFolder = 2;
constexpr int kEmptyFolder = 3;

// Draws a 140×105 picture that varies with the seed. The hue is seed * 37 % 360 (seed 10 gives
// 10), and the small rectangle is shifted by seed % 40.
QByteArray thumbnail(int seed)
{
    QImage image(140, 105, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 60, 240));
    QPainter p(&image);
    p.fillRect(0, 70, 140, 35, QColor("#c8693a"));
    p.fillRect(20 + seed % 40, 35, 50, 35, QColor("#8b5a3c"));
    p.end();
    return uPubutils::EncodePicture(image, 2);
}

// Creates the database file and the schema, then inserts three folders and 2,200 pictures in a
// single transaction.
void buildLibrary()
{
    Database db;
    Database::createFile(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
    db.open(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
    TSchema::Create(db);
    Transaction t(db);
    const char *const folders[] = {"大量图片", "少量图片", "空目录"};
    for (int f = 0; f < 3; ++f)
        db.exec(QStringLiteral("INSERT INTO TpMl (MlID, MlMc, FqMl, PxBh) VALUES (?, ?, 0, ?)"),
                {f + 1, QString::fromUtf8(folders[f]), f + 1});
    const QByteArray full = thumbnail(0);  // the grid never reads it
    int id = 0;
    // Ids run 1–2000 in the big folder and 2001–2200 in the small one. PxBh restarts at 1 in each
    // folder.
    for (auto [folder, count] : {std::pair{kBigFolder, 2000}, std::pair{kSmallFolder, 200}})
        for (int i = 0; i < count; ++i) {
            ++id;
            // TpLx is always 2. YsTp gets the shared full picture, and SxTp gets a thumbnail
            // seeded by the row id.
            db.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, SxTp, TpMl, PxBh) VALUES (?,?,2,?,?,?,?)"),
                    {id, QStringLiteral("样板图片%1").arg(id), full, thumbnail(id), folder, i + 1});
        }
    t.commit();
}

// Tells when a widget has been painted.
class PaintWatch : public QObject
{
public:
    // Set by the filter and cleared by the caller just before its timer starts.
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        // Returning false lets the paint event go on to the watched widget.
        return false;
    }
};

void waitForPaint(PaintWatch &watch)
{
    // Each pass handles events for up to 5 ms. The loop has no timeout, so it waits until a paint
    // arrives.
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The peer: the thumbnails' bytes in a list model that decodes a picture when
// the view first asks for it.
class ThumbModel : public QAbstractListModel
{
public:
    struct Row
    {
        int id;
        QString name;
        QByteArray bytes;
    };
    // The icon cache is cleared inside the reset because a new row list may pair ids with other
    // bytes.
    void reset(std::vector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_icons.clear();
        endResetModel();
    }
    // A flat list: only the invalid root has rows.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Row &r = m_rows[size_t(index.row())];
        if (role == Qt::DisplayRole)
            return r.name;
        if (role == Qt::DecorationRole) {
            // Decodes each id's picture only the first time the view asks for it; m_icons is
            // mutable because data() is const.
            auto it = m_icons.find(r.id);
            if (it == m_icons.end())
                it = m_icons.insert(r.id, QPixmap::fromImage(QImage::fromData(r.bytes, "JPEG")));
            return *it;
        }
        return {};
    }

private:
    std::vector<Row> m_rows;
    mutable QHash<int, QPixmap> m_icons;
};

// First shows the empty folder and flushes deferred deletes, so tearing down the previous grid
// falls outside the timing. The timer then runs from the load to the first paint of the viewport.
double ours(TTpSearchResultForm &form, PaintWatch &watch, int folder)
{
    form.LoadPictures(kEmptyFolder);
    form.FillList();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Cleared after the flush, so a paint of the empty grid cannot end the wait early.
    watch.painted = false;
    QElapsedTimer timer;
    timer.start();
    form.LoadPictures(folder);
    form.FillList();
    waitForPaint(watch);
    return timer.nsecsElapsed() / 1e6;
}

// Same shape as ours: the model is emptied first, then the timer runs from the query to the first
// paint of the view.
double peer(QListView &view, ThumbModel &model, PaintWatch &watch, int folder)
{
    model.reset({});
    QCoreApplication::processEvents();
    watch.painted = false;
    QElapsedTimer timer;
    timer.start();
    // Uses the same folder and the same order, PxBh then TpID, as the library's grid. TpLx is
    // selected but not read.
    const DbResult r = DM->ACon.query(
        QStringLiteral("SELECT TpID, TpMc, TpLx, SxTp FROM TpZl WHERE TpMl = ? ORDER BY PxBh, TpID"), {folder});
    std::vector<ThumbModel::Row> rows;
    rows.reserve(size_t(r.recordCount()));
    for (int i = 0; i < r.recordCount(); ++i)
        rows.push_back({r.field(i, 0).asInt(), r.field(i, 1).asText(), r.field(i, 3).asBlob()});
    model.reset(std::move(rows));
    waitForPaint(watch);
    (void)view;
    return timer.nsecsElapsed() / 1e6;
}

// Best of five runs of f.
template <typename F>
double best(F f)
{
    double b = 1e300;
    for (int i = 0; i < 5; ++i)
        b = std::min(b, f());
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    // Only when the variable is unset, so the bench can also run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Skin::apply(app);
    QTemporaryDir dir;
    qputenv("REZAVUVIR_DATA_DIR", dir.path().toLocal8Bit());
    TSqlExtensions::Register();
    // Set before buildLibrary creates and opens the file with it.
    uPubDefine::DatabasePassword = QStringLiteral("bench1");
    buildLibrary();
    // Created after the library is built. peer queries through DM->ACon.
    DM = new TDM;

    TTpSearchResultForm form;
    form.resize(1000, 700);
    form.ShowWithTree(true);
    PaintWatch oursPainted;
    // Watches the scroll area's viewport, where the thumbnails are painted.
    form.TpListFrame1->ScrollBox()->viewport()->installEventFilter(&oursPainted);

    ThumbModel model;
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setIconSize(QSize(140, 105));
    view.setGridSize(QSize(155, 134));
    view.setResizeMode(QListView::Adjust);
    view.setMovement(QListView::Static);
    view.setUniformItemSizes(true);
    view.setModel(&model);
    // Sized like the library's list frame, so both draw over the same area.
    view.resize(form.TpListFrame1->size());
    view.show();
    PaintWatch peerPainted;
    view.viewport()->installEventFilter(&peerPainted);
    QCoreApplication::processEvents();

    // One untimed load of each side before the timings.
    ours(form, oursPainted, kSmallFolder);  // warm-up
    peer(view, model, peerPainted, kSmallFolder);

    std::printf("%8s %12s %12s %8s\n", "pictures", "library", "QListView", "ratio");
    double ratio2000 = 0;
    // The big folder is timed first. Only its ratio decides the exit status.
    for (auto [folder, n] : {std::pair{kBigFolder, 2000}, std::pair{kSmallFolder, 200}}) {
        const double a = best([&] { return ours(form, oursPainted, folder); });
        const double b = best([&] { return peer(view, model, peerPainted, folder); });
        std::printf("%8d %9.1f ms %9.1f ms %8.2f\n", n, a, b, a / b);
        if (n == 2000)
            ratio2000 = a / b;
    }
    std::printf("target: at most 2 at 2000\n");
    delete DM;
    DM = nullptr;
    // Exits with 1 when the library takes more than twice as long as QListView at 2,000 pictures.
    return ratio2000 <= 2 ? 0 : 1;
}
