#include "FgWjSearchFrame.h"
#include "DocumentLibraryHooks.h"

TFgWjSearchFrame::TFgWjSearchFrame(QWidget *parent)
    : TSearchBoxFrame({"FgWjSearchFrame1", "CombFgWjMc", "fgwjls", "法律法规检索.gif", true}, parent), CombFgWjMc(Combo())
{
}

void TFgWjSearchFrame::Search(const QString &text)
{
    const TDocumentLibraryHooks &window = TDocumentLibraryHooks::Current();
    if (window.SearchRegulations)
        window.SearchRegulations(text);
    if (window.ShowPanels)
        window.ShowPanels(false, true);
}
