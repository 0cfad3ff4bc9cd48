/*
 * Refuses an action with an information box when KhID is below 0; 0 passes.
 */
#include "CustomerGuard.h"
#include "SkinMessage.h"

const QString TCustomerGuard::kNoCustomer = QStringLiteral("请先在客户资料中选择一个客户！");

bool TCustomerGuard::Check(int KhID)
{
    if (KhID >= 0)
        return true;
    SkinMessage::MessageDlg(kNoCustomer, SkinMessage::Information);
    return false;
}
