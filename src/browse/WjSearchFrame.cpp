#include "WjSearchFrame.h"
#include "DocumentLibraryHooks.h"

TWjSearchFrame::TWjSearchFrame(QWidget *parent)
    : TSearchBoxFrame({"WjSearchFrame1", "CombWjMc", "wjls", "综合资料检索.gif", true}, parent), CombWjMc(Combo())
{
}

void TWjSearchFrame::Search(const QString &text)
{
    const TDocumentLibraryHooks &window = TDocumentLibraryHooks::Current();
    if (window.SearchDocuments)
        window.SearchDocuments(text);
    if (window.ShowPanels)
        window.ShowPanels(false, true);
}
