/*
 * Passes the typed text to the documents window's search and switches that window to its result
 * list alone; while no documents window exists, a search does nothing.
 */
#include "WjSearchFrame.h"
#include "WjBrowserForm.h"

TWjSearchFrame::TWjSearchFrame(QWidget *parent)
    : TSearchBoxFrame({"WjSearchFrame1", "CombWjMc", "wjls", "综合资料检索.gif", true}, parent), CombWjMc(Combo())
{
}

void TWjSearchFrame::Search(const QString &text)
{
    if (!WjBrowserForm)
        return;
    WjBrowserForm->SearchDocuments(text);
    WjBrowserForm->ShowPanels(false, true); // the result list without the tree
}
