#include "WjLinkOpener.h"
#include "WjSingleForm.h"
#include <QDesktopServices>

void TWjLinkOpener::OpenWebLink(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void TWjLinkOpener::OpenDocument(int WjID, QWidget *owner)
{
    TWjSingleForm::ShowModalDocument(WjID, owner);
}

void TWjLinkOpener::OpenPicture(int, QWidget *)
{
    // The picture viewer window plugs in here.
}
