/*
 * Keeps the check column of a picker's list and, under single choice, the bookmark of the checked
 * row. Toggle flips the current row's mark and, with single choice, moves the remembered bookmark
 * and unchecks the row checked before. ClearMarks unchecks every marked row, and GotoChosen
 * returns the cursor to the remembered row. Both edits that touch other rows detach scroll
 * handling and lock controls while they move the cursor.
 */
#include "SelectMarks.h"

namespace {
const QString kMark = QStringLiteral("XzBz");
}

bool TSelectMarks::Toggle(bool singleChoice)
{
    if (!m_list.active() || m_list.isEmpty())
        return false;
    const bool checked = !m_list.asBool(kMark);
    m_list.setAndPost(kMark, checked);
    if (!singleChoice)
        return true;
    if (!checked) {
        // Unchecking under single choice leaves no chosen row.
        m_chosen = 0;
        return true;
    }
    const ClientDataSet::Bookmark old = m_chosen;
    m_chosen = m_list.bookmark();
    // The old row is unchecked only when it is a different row and its bookmark is still valid in
    // the list.
    if (old != 0 && old != m_chosen && m_list.bookmarkValid(old)) {
        // The list stays on the new row for its views and handlers alike.
        ClientDataSet::ScrollDetach quiet(m_list);
        ClientDataSet::ControlsLock hold(m_list);
        m_list.gotoBookmark(old);
        m_list.setAndPost(kMark, false);
        m_list.gotoBookmark(m_chosen);
    }
    return true;
}

void TSelectMarks::ClearMarks()
{
    m_chosen = 0;
    if (!m_list.active())
        return;
    // The marked rows are collected by reading values without moving the cursor. A list with no
    // checks is therefore left untouched.
    const int mark = m_list.fieldIndex(kMark);
    QList<int> marked;
    for (int row = 0; row < m_list.recordCount(); ++row)
        if (m_list.value(row, mark).toBool())
            marked.append(row);
    if (marked.isEmpty())
        return;
    ClientDataSet::ScrollDetach quiet(m_list);
    ClientDataSet::ControlsLock hold(m_list);
    const ClientDataSet::Bookmark here = m_list.bookmark();
    for (int row : marked) {
        m_list.moveTo(row);
        m_list.setAndPost(kMark, false);
    }
    m_list.gotoBookmark(here);
}

void TSelectMarks::GotoChosen()
{
    if (m_chosen != 0 && m_list.active() && m_list.bookmarkValid(m_chosen))
        m_list.gotoBookmark(m_chosen);
}
