#pragma once
#include <QUrl>

class QWidget;

// Where the links of documents lead. The document viewer frame hands every
// link that asks for something to the current opener; tests put their own in
// place with TWjBrowserFrame::SetLinkOpener.
class TWjLinkOpener
{
public:
    virtual ~TWjLinkOpener() = default;
    // A checked "http:" or "https:" address: the system's browser.
    virtual void OpenWebLink(const QUrl &url);
    // "openfile:<id>": the document in a new single-document window, modal over
    // `owner`'s window, freed when it closes.
    virtual void OpenDocument(int WjID, QWidget *owner);
    // "openpic:<id>": the picture in a new picture viewer, no group, no side
    // list, modal, freed when it closes.
    virtual void OpenPicture(int TpID, QWidget *owner);
};
