#pragma once
#include <QString>

// What a budget transfer tells the progress window while it works: its caption,
// the step being done, and a gauge from 0 to a maximum. The progress window
// implements it; tests record the calls; a null pointer shows nothing.
class TTransferProgress
{
public:
    virtual ~TTransferProgress() = default;
    // Caption set and the window shown (not modal), before the first step.
    virtual void Start(const QString &caption) = 0;
    virtual void SetInfo(const QString &text) = 0;
    virtual void SetMaxValue(int n) = 0;
    virtual void SetValue(int n) = 0;
    // Called again and again while a step waits on work of other threads
    // (the checks of a budget file's pictures and lines), every few tens of
    // milliseconds: the windows keep painting meanwhile.
    virtual void Waiting() {}
    // The window hidden again, however the transfer ended.
    virtual void Finish() = 0;
};
