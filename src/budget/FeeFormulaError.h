#pragma once
#include <QString>
#include <stdexcept>

// A fee formula of the budget book that cannot give an amount; the message
// names the fee item.
class EFeeFormulaError : public std::runtime_error
{
public:
    EFeeFormulaError(const QString &feeName, const QString &reason)
        : std::runtime_error(QStringLiteral("收费项目“%1”的公式有误：%2").arg(feeName, reason).toStdString()),
          m_feeName(feeName), m_reason(reason) {}
    const QString &feeName() const { return m_feeName; }
    const QString &reason() const { return m_reason; }
    QString message() const { return QString::fromStdString(what()); }

private:
    QString m_feeName;
    QString m_reason;
};
