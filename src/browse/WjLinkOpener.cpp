#include "WjLinkOpener.h"
#include "TpBrowserForm.h"
#include "WjSingleForm.h"
#include <QDesktopServices>
#include <memory>

void TWjLinkOpener::OpenWebLink(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void TWjLinkOpener::OpenDocument(int WjID, QWidget *owner)
{
    TWjSingleForm::ShowModalDocument(WjID, owner);
}

void TWjLinkOpener::OpenPicture(int TpID, QWidget *owner)
{
    // A viewer of its own: the single instance may be open under this document.
    auto viewer = std::make_unique<TTpBrowserForm>(owner ? owner->window() : nullptr);
    viewer->SetGroup(nullptr);
    viewer->ShowModalAt(TpID, false);
}
