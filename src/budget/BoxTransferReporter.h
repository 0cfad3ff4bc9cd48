#pragma once
#include "TransferReporter.h"

// A transfer's refusals as the program's error box, placed like every other box.
class TBoxTransferReporter : public TTransferReporter
{
public:
    static TBoxTransferReporter *Instance();
    void Refused(const QString &text) override;
};
