#pragma once
#include <QString>

class RzError;

// The boxes the budget grids show when a typed value or its saving is refused;
// the line or row then stays as stored.
namespace BudgetEntry {

// Typed text that is not a number, or a number beyond what Money takes.
QString NotANumberText(const QString &typed);
void RefuseNumber(const QString &typed);
// A write the database refused.
QString SaveFailedText(const RzError &error);
void SaveFailed(const RzError &error);

} // namespace BudgetEntry
