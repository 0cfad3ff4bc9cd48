#pragma once
#include <QString>
#include <functional>

// The documents and regulations window as the library hub and the two
// document search boxes reach it; the program's entry points these at the
// window's operations. An unset hook does nothing.
struct TDocumentLibraryHooks
{
    std::function<void(bool showTree, bool showResults)> ShowPanels;
    std::function<void(const QString &text)> SearchDocuments;
    std::function<void(const QString &text)> SearchRegulations;

    static TDocumentLibraryHooks &Current()
    {
        static TDocumentLibraryHooks hooks;
        return hooks;
    }
};
