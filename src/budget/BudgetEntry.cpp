#include "BudgetEntry.h"
#include "RzError.h"
#include "SkinMessage.h"

namespace BudgetEntry {

QString NotANumberText(const QString &typed)
{
    return QStringLiteral("“%1”不是有效的数值！").arg(typed.trimmed());
}

void RefuseNumber(const QString &typed)
{
    SkinMessage::MessageDlg(NotANumberText(typed), SkinMessage::Warning);
}

QString SaveFailedText(const RzError &error)
{
    return QStringLiteral("保存失败，数据未作改动：%1").arg(error.message());
}

void SaveFailed(const RzError &error)
{
    SkinMessage::MessageDlg(SaveFailedText(error), SkinMessage::Error);
}

} // namespace BudgetEntry
