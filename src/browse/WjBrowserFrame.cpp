/*
 * Shows one stored document in a rich view. ShowDocument reads the document and its background
 * picture id from WjZl. The background, and any picture the document names, are read from TpZl and
 * decoded here. Links in the text go to a link opener shared by every frame. A context menu and
 * Ctrl+F attach the shared text search form to the view.
 */
#include "WjBrowserFrame.h"
#include "Database.h"
#include "LinkTarget.h"
#include "PictureLimits.h"
#include "RichView.h"
#include "SearchTextForm.h"
#include "WjLibrary.h"
#include "WjLinkOpener.h"
#include "uPubutils.h"
#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Set through SetLinkOpener for every frame; while it is null, LinkOpener falls back to its own
// default instance.
TWjLinkOpener *g_opener = nullptr;

} // namespace

TWjBrowserFrame::TWjBrowserFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("WjBrowserFrame"));
    resize(443, 270);
    PnlParent = new QFrame(this);
    PnlParent->setObjectName(QStringLiteral("PnlParent"));
    PnlParent->setFrameShape(QFrame::StyledPanel);
    PnlParent->setFrameShadow(QFrame::Sunken);
    RichView1 = new TRichView(PnlParent);
    RichView1->setObjectName(QStringLiteral("RichView1"));
    RichView1->setFrameShape(QFrame::NoFrame);
    RichView1->setStyleSheet(QStringLiteral("QTextBrowser { border: none; background: #ffffff; }"));
    auto *inner = new QVBoxLayout(PnlParent);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(RichView1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PnlParent);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("查找"));
    N1->setObjectName(QStringLiteral("N1"));
    N1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Because the action is also added to the frame, the shortcut works while focus is anywhere
    // inside the frame, not only on the view.
    N1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(N1);
    connect(N1, &QAction::triggered, this, &TWjBrowserFrame::N1Click);
    RichView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the menu position in viewport coordinates, so the position is mapped
    // from the viewport.
    connect(RichView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(RichView1->viewport()->mapToGlobal(at)); });

    RichView1->SetOnPictureNeeded([this](const QString &name) { return LoadReferencedPicture(name); });
    RichView1->SetOnJump([this](const QString &target) { FollowLink(target); });
}

void TWjBrowserFrame::ShowDocument(int WjID)
{
    QByteArray document, background;
    int BjTp = 0, kind = 0;
    const bool found = FetchDocument(WjID, document, BjTp);
    // A missing document row and a missing background picture both give kind 0, which clears the
    // background. The document bytes are loaded either way, and they are empty when the row is
    // missing.
    if (!found || !FetchBackgroundPicture(BjTp, kind, background))
        kind = 0;
    SetBackgroundPicture(kind, background);
    LoadDocument(&document);
}

void TWjBrowserFrame::LoadDocument(const QByteArray *stream)
{
    if (stream)
        RichView1->LoadDocument(*stream);
    else
        RichView1->Clear();
}

bool TWjBrowserFrame::FetchDocument(int WjID, QByteArray &document, int &BjTp)
{
    const Database *db = TWjLibrary::Connection();
    // With no connection or no row it returns false and leaves the outputs unchanged.
    if (!db)
        return false;
    const DbResult r = db->query(QStringLiteral("SELECT BjTp, YsWj FROM WjZl WHERE WjID = ?"), {WjID});
    if (r.isEmpty())
        return false;
    BjTp = r.field(0, QStringLiteral("BjTp")).asInt();
    document = r.field(0, QStringLiteral("YsWj")).asBlob();
    return true;
}

bool TWjBrowserFrame::FetchBackgroundPicture(int TpID, int &kind, QByteArray &picture)
{
    return FetchDocumentPicture(TpID, true, kind, picture);
}

void TWjBrowserFrame::SetBackgroundPicture(int kind, const QByteArray &picture)
{
    // Only BMP and JPEG pictures serve as backgrounds.
    RichView1->SetBackgroundImage(kind == 1 || kind == 2 ? DecodePicture(kind, picture) : QImage());
}

bool TWjBrowserFrame::FetchDocumentPicture(int TpID, bool fullPicture, int &kind, QByteArray &picture)
{
    const Database *db = TWjLibrary::Connection();
    if (!db)
        return false;
    // fullPicture picks YsTp, otherwise SxTp, the column the picture library reads for its tiles.
    // Both are aliased Tp, so one field read serves either query.
    const DbResult r = db->query(fullPicture ? QStringLiteral("SELECT TpLx, YsTp AS Tp FROM TpZl WHERE TpID = ?")
                                             : QStringLiteral("SELECT TpLx, SxTp AS Tp FROM TpZl WHERE TpID = ?"),
                                 {TpID});
    if (r.isEmpty())
        return false;
    kind = r.field(0, QStringLiteral("TpLx")).asInt();
    picture = r.field(0, QStringLiteral("Tp")).asBlob();
    return true;
}

QImage TWjBrowserFrame::LoadReferencedPicture(const QString &name)
{
    int id = 0;
    bool full = false;
    // Any failure on the way (a name that does not parse, no row, or bytes that do not decode)
    // gives a null image.
    if (!uPubutils::ParsePictureRef(name, id, full))
        return {};
    int kind = 0;
    QByteArray bytes;
    if (!FetchDocumentPicture(id, full, kind, bytes))
        return {};
    return DecodePicture(kind, bytes);
}

QImage TWjBrowserFrame::DecodePicture(int kind, const QByteArray &bytes)
{
    static const char *const formats[] = {"BMP", "JPEG", "GIF"};
    PictureLimits::AllowInQt();
    QImage image;
    // A kind outside 1 to 3, empty bytes, or data that does not load as the kind's format gives a
    // null image. GIFs decode here, although backgrounds skip them.
    if (kind < 1 || kind > 3 || bytes.isEmpty() || !image.loadFromData(bytes, formats[kind - 1]))
        return {};
    return image;
}

void TWjBrowserFrame::SetLinkOpener(TWjLinkOpener *opener)
{
    g_opener = opener;
}

TWjLinkOpener &TWjBrowserFrame::LinkOpener()
{
    // Built on first use and kept for the rest of the run.
    static TWjLinkOpener program;
    return g_opener ? *g_opener : program;
}

void TWjBrowserFrame::FollowLink(const QString &target)
{
    const TLinkTarget link = TLinkTarget::Parse(target);
    switch (link.kind) {
    case TLinkTarget::Web:
        LinkOpener().OpenWebLink(link.url);
        break;
    case TLinkTarget::Document:
        LinkOpener().OpenDocument(link.id, this);
        break;
    case TLinkTarget::Picture:
        LinkOpener().OpenPicture(link.id, this);
        break;
    // A target that parses to nothing is ignored.
    case TLinkTarget::None:
        break;
    }
}

void TWjBrowserFrame::N1Click()
{
    // Does nothing until the shared search form exists.
    if (SearchTextForm)
        SearchTextForm->Attach(RichView1);
}
