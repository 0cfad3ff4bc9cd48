#pragma once
#include <QString>

// The one check before an action writes or prints for a customer: below 0 no
// customer is chosen, and the user is told where to choose one; customer 0
// (the household of editions 0 and 1) counts as chosen.
class TCustomerGuard
{
public:
    static const QString kNoCustomer;  // "请先在客户资料中选择一个客户！"
    // False, after the message, when KhID is no customer.
    static bool Check(int KhID);
};
