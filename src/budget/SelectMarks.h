#pragma once
#include "ClientDataSet.h"

// The check column XzBz of a picker's list and the single-choice rule: with
// single choice, checking a row unchecks the row checked before, and ChosenRow
// remembers the checked row, so the caller can return to it whatever row the
// cursor stands on when the picker closes.
class TSelectMarks
{
public:
    explicit TSelectMarks(ClientDataSet &list) : m_list(list) {}

    ClientDataSet::Bookmark ChosenRow() const { return m_chosen; }
    // Called before every refill: a bookmark only points into its own list.
    void Forget() { m_chosen = 0; }

    // Toggles the current row's check; false (and nothing changes) on an empty
    // list.
    bool Toggle(bool singleChoice);
    // Every check cleared and ChosenRow dropped; the current row stays, and
    // the list's after-scroll handler is not called.
    void ClearMarks();
    // Moves the list to ChosenRow when there is one.
    void GotoChosen();

private:
    ClientDataSet &m_list;
    ClientDataSet::Bookmark m_chosen = 0;
};
