/*
 * Connects the picture search box to the picture library window, which runs the name search and
 * shows itself without its tree.
 */
#include "TpSearchFrame.h"
#include "TpSearchResultForm.h"

TTpSearchFrame::TTpSearchFrame(QWidget *parent)
    : TSearchBoxFrame({"TpSearchFrame1", "CombTpMc", "tpls", "图片检索.gif", false}, parent), CombTpMc(Combo())
{
}

void TTpSearchFrame::Search(const QString &text)
{
    if (!TpSearchResultForm)
        return;
    TpSearchResultForm->Search(text);
    TpSearchResultForm->ShowWithTree(false);
}

void TTpSearchFrame::ReloadHistory()
{
    LoadHistory();
}
