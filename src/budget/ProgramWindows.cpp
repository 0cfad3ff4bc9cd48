/*
 * Creates the program's long-lived windows as globals, connects their hooks to one another and
 * deletes them again. CreateMenuAndData makes the main window and the data module. CreateOthers
 * then builds every other window and only afterwards calls wire, because wire's assignments go
 * through those globals. Destroy deletes the windows in reverse order of creation and the data
 * module last.
 */
#include "ProgramWindows.h"
#include "BoxTransferReporter.h"
#include "BudgetTransfer.h"
#include "ClSearchResultForm.h"
#include "ClSelectForm.h"
#include "ClassMainForm.h"
#include "DataMod.h"
#include "FormTransferProgress.h"
#include "IntgDataForm.h"
#include "KhBudgForm.h"
#include "KhBudgetFiles.h"
#include "KhGlForm.h"
#include "KxBudgForm.h"
#include "KxMainForm.h"
#include "LdTpBrowserForm.h"
#include "MainForm.h"
#include "MyFavoritForm.h"
#include "SearchTextForm.h"
#include "TpBrowserForm.h"
#include "TpSearchResultForm.h"
#include "WjBrowserForm.h"
#include "XmSearchResultForm.h"
#include "XmSelectForm.h"
#include "YsDataExportProgressForm.h"

namespace {

// Deletes the window and nulls the global so later code sees it gone. Deleting a null pointer does
// nothing, so a window that was never created is simply skipped.
template <class T> void drop(T *&window)
{
    delete window;
    window = nullptr;
}

void wire()
{
    MainForm->targets.showCategory = [](const QString &code) { ClassMainForm->ShowCategory(code); };
    MainForm->targets.showLibrary = [] { IntgDataForm->ShowLibrary(); };
    KxMainForm->ShowKxBudget = [](int FlID, int KxID) { KxBudgForm->ShowKxBudget(FlID, KxID); };
    MainForm->targets.openFavourites = [](int khId) { MyFavoritForm->OpenForCustomer(khId); };
    MainForm->targets.showCustomers = [] { KhGlForm->ShowCustomers(); };
    KhGlForm->OpenCustomerBudget = [](int KhID) { KhBudgForm->OpenCustomerBudget(KhID); };
    MyFavoritForm->OpenCustomerBudget = [](int KhID) { KhBudgForm->OpenCustomerBudget(KhID); };
    // Each export builds its own TBudgetTransfer on the data module's connection ACon, with the
    // program's progress window. The import also reports through the shared box reporter and
    // returns what ImportKh returns.
    TKhBudgetFiles::ExportKh = [](int KhID, const QString &file) {
        TBudgetTransfer(DM->ACon, TFormTransferProgress::Program()).ExportKh(KhID, file);
    };
    TKhBudgetFiles::ImportKh = [](int KhID, const QString &file) {
        return TBudgetTransfer(DM->ACon, TFormTransferProgress::Program(), TBoxTransferReporter::Instance())
            .ImportKh(KhID, file);
    };
}

} // namespace

void TProgramWindows::CreateMenuAndData()
{
    MainForm = new TMainForm;
    MainForm->show();
    DM = new TDM;
}

void TProgramWindows::CreateOthers()
{
    ClassMainForm = new TClassMainForm;
    KxMainForm = new TKxMainForm;
    TpBrowserForm = new TTpBrowserForm;
    KxBudgForm = new TKxBudgForm;
    WjBrowserForm = new TWjBrowserForm;
    MyFavoritForm = new TMyFavoritForm;
    XmSelectForm = new TXmSelectForm;
    ClSelectForm = new TClSelectForm;
    LdTpBrowserForm = new TLdTpBrowserForm;
    KhBudgForm = new TKhBudgForm;
    KhGlForm = new TKhGlForm;
    YsDataExportProgressForm = new TYsDataExportProgressForm;
    IntgDataForm = new TIntgDataForm;
    TpSearchResultForm = new TTpSearchResultForm;
    ClSearchResultForm = new TClSearchResultForm;
    XmSearchResultForm = new TXmSearchResultForm;
    SearchTextForm = new TSearchTextForm;
    // wire runs last because its assignments dereference MainForm, KxMainForm, KhGlForm and
    // MyFavoritForm, so all of them must exist by then.
    wire();
}

void TProgramWindows::Destroy()
{
    drop(SearchTextForm);
    drop(XmSearchResultForm);
    drop(ClSearchResultForm);
    drop(TpSearchResultForm);
    drop(IntgDataForm);
    drop(YsDataExportProgressForm);
    drop(KhGlForm);
    drop(KhBudgForm);
    drop(LdTpBrowserForm);
    drop(ClSelectForm);
    drop(XmSelectForm);
    drop(MyFavoritForm);
    drop(WjBrowserForm);
    drop(KxBudgForm);
    drop(TpBrowserForm);
    drop(KxMainForm);
    drop(ClassMainForm);
    drop(MainForm);
    drop(DM);
}
