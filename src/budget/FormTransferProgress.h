#pragma once
#include "TransferProgress.h"
#include <QElapsedTimer>

class TYsDataExportProgressForm;

// The transfers' progress on the progress window: caption, label and gauge,
// the window shown centred (not modal) with pending events processed once
// before the work, and hidden at its end. While the work runs, each step,
// value or wait lets the windows paint (events other than user input, at
// most every kPaintMs): a window moved or uncovered meanwhile is drawn again,
// and what the user types or clicks waits until the transfer has finished.
class TFormTransferProgress : public TTransferProgress
{
public:
    explicit TFormTransferProgress(TYsDataExportProgressForm *form) : m_form(form) {}

    // On the program's window YsDataExportProgressForm; shows nothing while
    // that is not made.
    static TTransferProgress *Program();

    void Start(const QString &caption) override;
    void SetInfo(const QString &text) override;
    void SetMaxValue(int n) override;
    void SetValue(int n) override;
    void Waiting() override;
    void Finish() override;
    static constexpr int kPaintMs = 40;

private:
    TYsDataExportProgressForm *form() const;
    void letPaint();
    TYsDataExportProgressForm *m_form;
    QElapsedTimer m_painted; // since events were last processed
};
