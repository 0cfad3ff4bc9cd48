// The program's entry: it builds the long-lived windows once, in order, wires the
// main menu's commands to them and runs the event loop.
#include "GuardedApplication.h"
#include "MainForm.h"
#include "ProgramSetup.h"
#include "ProgramWindows.h"
#include "RunLock.h"
#include "uPubDefine.h"
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

namespace {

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
    TProgramWindows::CreateMenuAndData();
    GuardedApplication::guard([] { MainForm->StartMenu(); });
    paintNow(MainForm);
    TProgramWindows::CreateOthers();

    int rc = app.exec();

    TProgramWindows::Destroy();
    uPubDefine::ClearDatabasePassword();
    return rc;
}
