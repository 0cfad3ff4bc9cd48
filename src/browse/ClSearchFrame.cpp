/*
 * Sends the typed text to the materials library's name search, then shows that window with its
 * folder panel rolled up.
 */
#include "ClSearchFrame.h"
#include "ClSearchResultForm.h"

TClSearchFrame::TClSearchFrame(QWidget *parent)
    : TSearchBoxFrame({"ClSearchFrame1", "CombClMc", "clls", "材料检索.gif", false}, parent), CombClMc(Combo())
{
}

void TClSearchFrame::Search(const QString &text)
{
    if (!ClSearchResultForm)
        return;
    ClSearchResultForm->SearchMaterials(text);
    ClSearchResultForm->ShowLibrary(false);
}
