/*
 * Hands the typed text to the work-item library's search, then brings that window up; while the
 * library window does not exist, a search does nothing.
 */
#include "XmSearchFrame.h"
#include "XmSearchResultForm.h"

TXmSearchFrame::TXmSearchFrame(QWidget *parent)
    : TSearchBoxFrame({"XmSearchFrame1", "CombXmMc", "xmls", "项目检索.gif", false}, parent), CombXmMc(Combo())
{
}

void TXmSearchFrame::Search(const QString &text)
{
    if (!XmSearchResultForm)
        return;
    XmSearchResultForm->SearchWorkItems(text);
    XmSearchResultForm->ShowLibrary();
}
