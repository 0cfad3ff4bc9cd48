/*
 * Shows a data transfer's progress on a progress window, found again through form() at every call,
 * so each step does nothing while no window exists. Start resets and shows the window, Finish
 * closes it, and the steps between pass through letPaint. letPaint uses m_painted to process
 * pending events at most once every kPaintMs.
 */
#include "FormTransferProgress.h"
#include "YsDataExportProgressForm.h"
#include <QApplication>

namespace {
// Stands for the program's window, found when a transfer starts.
TYsDataExportProgressForm *const kProgramWindow = nullptr;
} // namespace

TTransferProgress *TFormTransferProgress::Program()
{
    static TFormTransferProgress program(kProgramWindow);
    return &program;
}

TYsDataExportProgressForm *TFormTransferProgress::form() const
{
    // A form given at construction wins; otherwise the global window is used, and while that is
    // null every method returns at once.
    return m_form ? m_form : YsDataExportProgressForm;
}

void TFormTransferProgress::Start(const QString &caption)
{
    if (TYsDataExportProgressForm *f = form()) {
        f->setWindowTitle(caption);
        f->SetInfo(QString());
        f->SetValue(0);
        f->ShowCentred();
        QApplication::processEvents();
        m_painted.start();
    }
}

void TFormTransferProgress::SetInfo(const QString &text)
{
    if (TYsDataExportProgressForm *f = form()) {
        f->SetInfo(text);
        letPaint();
    }
}

void TFormTransferProgress::SetMaxValue(int n)
{
    if (TYsDataExportProgressForm *f = form())
        f->SetMaxValue(n);
}

void TFormTransferProgress::SetValue(int n)
{
    if (TYsDataExportProgressForm *f = form()) {
        f->SetValue(n);
        letPaint();
    }
}

void TFormTransferProgress::Waiting()
{
    if (form())
        letPaint();
}

void TFormTransferProgress::letPaint()
{
    // An unstarted timer never throttles. For example, a call 25 ms after the last round returns
    // at once, and one 40 ms after it processes events.
    if (m_painted.isValid() && m_painted.elapsed() < kPaintMs)
        return;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_painted.start();
}

void TFormTransferProgress::Finish()
{
    if (TYsDataExportProgressForm *f = form())
        f->close();
}
