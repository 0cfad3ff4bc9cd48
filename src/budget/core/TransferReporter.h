#pragma once
#include <QString>

// Where a budget transfer reports a refusal ("选择的导入文件已损坏！"): the
// windows show it in a message box (TBoxTransferReporter), the command-line
// tool prints it. A null pointer reports nothing.
class TTransferReporter
{
public:
    virtual ~TTransferReporter() = default;
    virtual void Refused(const QString &text) = 0;
    // Why a budget file was refused, in the words of the check that refused
    // it; told just before Refused. The windows keep to Refused's sentence.
    virtual void FileFault(const QString &) {}
};
