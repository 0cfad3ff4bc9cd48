/*
 * Searching runs the regulation query in the documents window and then shows its result list
 * without the tree; while that window doesn't exist, nothing happens.
 */
#include "FgWjSearchFrame.h"
#include "WjBrowserForm.h"

TFgWjSearchFrame::TFgWjSearchFrame(QWidget *parent)
    : TSearchBoxFrame({"FgWjSearchFrame1", "CombFgWjMc", "fgwjls", "法律法规检索.gif", true}, parent), CombFgWjMc(Combo())
{
}

void TFgWjSearchFrame::Search(const QString &text)
{
    if (!WjBrowserForm)
        return;
    WjBrowserForm->SearchRegulations(text);
    WjBrowserForm->ShowPanels(false, true); // the result list without the tree
}
