#pragma once
#include "RzError.h"
#include <QString>

// An amount of the budget book's fee table beyond what the book holds: the
// message says which amount it is, how large, and what the book holds. The
// formula that gave it may be right; the budget is simply too large.
class EFeeAmountError : public RzError
{
public:
    // what: "材料费", "收费项目“设计费”的金额", ...; amount and limit as yuan.
    EFeeAmountError(const QString &what, const QString &amount, const QString &limit)
        : RzError(QStringLiteral("%1为 %2 元，超出预算书费用表能容纳的金额（绝对值须小于 %3 元），预算书无法打印。")
                      .arg(what, amount, limit))
    {
    }
};
