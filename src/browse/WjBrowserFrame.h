#pragma once
#include <QByteArray>
#include <QFrame>
#include <QImage>

class QAction;
class QMenu;
class TRichView;
class TWjLinkOpener;

// Shows one stored document of `WjZl` over the tiled background picture it
// names, with its pictures fetched from `TpZl`. Links go to the link opener;
// the pop-up item "查找" (Ctrl+F) attaches the find dialog.
class TWjBrowserFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TWjBrowserFrame(QWidget *parent = nullptr);

    // Shows document WjID with its background; an id with no row, or no
    // database, leaves the viewer empty and without background.
    void ShowDocument(int WjID);
    // Clears the viewer and shows the stored blob; none leaves it empty.
    void LoadDocument(const QByteArray *stream);

    // The opener for every frame's links; none puts the program's own back.
    static void SetLinkOpener(TWjLinkOpener *opener);
    static TWjLinkOpener &LinkOpener();

    // A link's target: checked, then handed to the opener.
    void FollowLink(const QString &target);
    // The picture a reference inside a document names ("12" thumbnail, "B12"
    // full picture); null when it is missing or does not decode.
    QImage LoadReferencedPicture(const QString &name);
    // A picture of kind 1 BMP, 2 JPEG, 3 GIF; null for another kind or bytes
    // that do not decode.
    static QImage DecodePicture(int kind, const QByteArray &bytes);

    void N1Click();

    QFrame *PnlParent;
    TRichView *RichView1;
    QMenu *PopupMenu1;
    QAction *N1;

private:
    bool FetchDocument(int WjID, QByteArray &document, int &BjTp);
    bool FetchBackgroundPicture(int TpID, int &kind, QByteArray &picture);
    void SetBackgroundPicture(int kind, const QByteArray &picture);
    bool FetchDocumentPicture(int TpID, bool fullPicture, int &kind, QByteArray &picture);
};
