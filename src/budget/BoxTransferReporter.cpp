/*
 * A single static reporter that shows each refused transfer's text in the program's error message
 * box.
 */
#include "BoxTransferReporter.h"
#include "SkinMessage.h"

TBoxTransferReporter *TBoxTransferReporter::Instance()
{
    static TBoxTransferReporter boxes;
    return &boxes;
}

void TBoxTransferReporter::Refused(const QString &text)
{
    SkinMessage::MessageDlg(text, SkinMessage::Error);
}
