// The program's entry: it builds the long-lived windows once, in order, wires the
// main menu's commands to them and runs the event loop.
#include "BoxTransferReporter.h"
#include "BudgetTransfer.h"
#include "ClSearchResultForm.h"
#include "ClSelectForm.h"
#include "ClassMainForm.h"
#include "DataMod.h"
#include "FormTransferProgress.h"
#include "GuardedApplication.h"
#include "IntgDataForm.h"
#include "KhBudgForm.h"
#include "KhBudgetFiles.h"
#include "KhGlForm.h"
#include "KxBudgForm.h"
#include "KxMainForm.h"
#include "LdTpBrowserForm.h"
#include "MainForm.h"
#include "MyFavoritForm.h"
#include "ProgramSetup.h"
#include "RunLock.h"
#include "SearchTextForm.h"
#include "TpBrowserForm.h"
#include "TpSearchResultForm.h"
#include "WjBrowserForm.h"
#include "XmSearchResultForm.h"
#include "XmSelectForm.h"
#include "YsDataExportProgressForm.h"
#include "uPubDefine.h"
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <functional>
#include <vector>

namespace {

// The long-lived windows, created once in this order and only shown and hidden
// afterwards. The main window comes first, so its create handler touches no
// database; it is shown at once, so that a start-up message (the data module
// opens the database as it is created) stands over it.
const std::vector<std::function<void()>> &creationOrder()
{
    static const std::vector<std::function<void()>> steps = {
        [] { MainForm = new TMainForm; MainForm->show(); },
        [] { DM = new TDM; },
        [] { ClassMainForm = new TClassMainForm; },
        [] { KxMainForm = new TKxMainForm; },
        [] { TpBrowserForm = new TTpBrowserForm; },
        [] { KxBudgForm = new TKxBudgForm; },
        [] { WjBrowserForm = new TWjBrowserForm; },
        [] { MyFavoritForm = new TMyFavoritForm; },
        [] { XmSelectForm = new TXmSelectForm; },
        [] { ClSelectForm = new TClSelectForm; },
        [] { LdTpBrowserForm = new TLdTpBrowserForm; },
        [] { KhBudgForm = new TKhBudgForm; },
        [] { KhGlForm = new TKhGlForm; },
        [] { YsDataExportProgressForm = new TYsDataExportProgressForm; },
        [] { IntgDataForm = new TIntgDataForm; },
        [] { TpSearchResultForm = new TTpSearchResultForm; },
        [] { ClSearchResultForm = new TClSearchResultForm; },
        [] { XmSearchResultForm = new TXmSearchResultForm; },
        [] { SearchTextForm = new TSearchTextForm; },
    };
    return steps;
}

// Paints the window now, without taking any input: the window system's
// exposure is awaited (briefly; a display that never exposes it gets the
// paint from the event loop).
void paintNow(QWidget *window)
{
    QElapsedTimer waited;
    waited.start();
    while (window->windowHandle() && !window->windowHandle()->isExposed() && waited.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(2);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

int main(int argc, char **argv)
{
    ProgramSetup::BeforeApplication();
    GuardedApplication app(argc, argv);
    ProgramSetup::AfterApplication(app);
    // A second copy on the same data folder says so and ends untouched.
    TRunLock runLock(uPubDefine::DataDir());
    if (!runLock.Acquire())
        return 1;
    uPubDefine::BuildDatabasePassword();

    // The main window and the data module first; then the menu is started and
    // painted before the other windows are built, so that the user sees it at
    // once. Input waits in the queue until every window is built and wired.
    const auto &steps = creationOrder();
    steps[0]();
    steps[1]();
    GuardedApplication::guard([] { MainForm->StartMenu(); });
    paintNow(MainForm);
    for (size_t i = 2; i < steps.size(); ++i)
        steps[i]();
    MainForm->targets.showCategory = [](const QString &code) { ClassMainForm->ShowCategory(code); };
    MainForm->targets.showLibrary = [] { IntgDataForm->ShowLibrary(); };
    KxMainForm->ShowKxBudget = [](int FlID, int KxID) { KxBudgForm->ShowKxBudget(FlID, KxID); };
    MainForm->targets.openFavourites = [](int khId) { MyFavoritForm->OpenForCustomer(khId); };
    MainForm->targets.showCustomers = [] { KhGlForm->ShowCustomers(); };
    KhGlForm->OpenCustomerBudget = [](int KhID) { KhBudgForm->OpenCustomerBudget(KhID); };
    MyFavoritForm->OpenCustomerBudget = [](int KhID) { KhBudgForm->OpenCustomerBudget(KhID); };
    TKhBudgetFiles::ExportKh = [](int KhID, const QString &file) {
        TBudgetTransfer(DM->ACon, TFormTransferProgress::Program()).ExportKh(KhID, file);
    };
    TKhBudgetFiles::ImportKh = [](int KhID, const QString &file) {
        return TBudgetTransfer(DM->ACon, TFormTransferProgress::Program(), TBoxTransferReporter::Instance()).ImportKh(KhID, file);
    };

    int rc = app.exec();

    delete SearchTextForm;
    delete XmSearchResultForm;
    delete ClSearchResultForm;
    delete TpSearchResultForm;
    delete IntgDataForm;
    delete YsDataExportProgressForm;
    delete KhGlForm;
    delete KhBudgForm;
    delete LdTpBrowserForm;
    delete ClSelectForm;
    delete XmSelectForm;
    delete MyFavoritForm;
    delete WjBrowserForm;
    delete KxBudgForm;
    delete TpBrowserForm;
    delete KxMainForm;
    delete ClassMainForm;
    delete MainForm;
    delete DM;
    uPubDefine::ClearDatabasePassword();
    return rc;
}
