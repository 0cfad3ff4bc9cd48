#pragma once
#include <QString>
#include <functional>

class RzError;

// The boxes the budget grids show when a typed value or its saving is refused;
// the line or row then stays as stored.
namespace BudgetEntry {

// Typed text that is not a number.
QString NotANumberText(const QString &typed);
void RefuseNumber(const QString &typed);
// A number outside its range; fault is Money::rangeFault's text.
QString OutOfRangeText(const QString &typed, const QString &fault);
void RefuseRange(const QString &typed, const QString &fault);
// A write the database refused.
QString SaveFailedText(const RzError &error);
void SaveFailed(const RzError &error);
// A write that committed, then reading the budget again failed: the change
// is stored, so the box must not say that nothing was.
QString ReadAgainFailedText(const RzError &error);
void ReadAgainFailed(const RzError &error);

// A write, then showing it. A failure of the write (nothing stored) first
// brings the window to what is stored (catchUp; a failure there leaves the
// refusal the news), then says the save failed; a failure of show after the
// write committed says the change is stored but could not be read again.
void WriteThenShow(const std::function<void()> &write, const std::function<void()> &show,
                   const std::function<void()> &catchUp);

} // namespace BudgetEntry
