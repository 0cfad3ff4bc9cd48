#pragma once
#include "RzError.h"
#include <QString>

// A fee formula of the budget book that cannot give an amount; the message
// names the fee item.
class EFeeFormulaError : public RzError
{
public:
    EFeeFormulaError(const QString &feeName, const QString &reason)
        : RzError(QStringLiteral("收费项目“%1”的公式有误：%2").arg(feeName, reason)), m_feeName(feeName), m_reason(reason)
    {
    }
    const QString &feeName() const { return m_feeName; }
    const QString &reason() const { return m_reason; }

private:
    QString m_feeName;
    QString m_reason;
};
