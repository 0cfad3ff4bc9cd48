#pragma once
#include "TransferProgress.h"

class TYsDataExportProgressForm;

// The transfers' progress on the progress window: caption, label and gauge,
// the window shown centred (not modal) with pending events processed once
// before the work, and hidden at its end.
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
    void Finish() override;

private:
    TYsDataExportProgressForm *form() const;
    TYsDataExportProgressForm *m_form;
};
