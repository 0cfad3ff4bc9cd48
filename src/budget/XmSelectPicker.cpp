/*
 * Adapts the work-item picker form to the TItemPicker interface. Every call reaches the form
 * through form(), and gives 0, an empty list or no item when there is no form. MarkedItems walks
 * the checked item rows and moves onto each one, so the form lists that row's material lines; it
 * then copies the row and those lines through current(). ChosenItem first moves to the
 * single-choice row and accepts it only if it is checked.
 */
#include "XmSelectPicker.h"
#include "ClSelectPicker.h"
#include "XmSelectForm.h"

TXmSelectForm *TXmSelectPicker::form() const
{
    // A form passed to the constructor takes priority over the global XmSelectForm.
    return m_form ? m_form : XmSelectForm;
}

int TXmSelectPicker::ShowSelect(int xmId, bool singleChoice)
{
    if (!form())
        return 0;
    form()->SingleChoice = singleChoice;
    return form()->ShowSelect(xmId);
}

int TXmSelectPicker::ListedCount()
{
    return form() ? form()->cDatasetDe.recordCount() : 0;
}

// The row cDatasetDe stands on, with the lines the picker lists for it.
TPickedItem TXmSelectPicker::current()
{
    // Callers check form() before calling; this method dereferences it without a check.
    const ClientDataSet &de = form()->cDatasetDe;
    TPickedItem p;
    p.ListIndex = de.recNo();
    p.Item.XmID = de.asInt(QStringLiteral("DeID"));
    p.Item.XmDm = de.asText(QStringLiteral("DeDm"));
    p.Item.XmMc = de.asText(QStringLiteral("DeMc"));
    p.Item.XmDw = de.asText(QStringLiteral("DeDw"));
    p.Item.XmBz = de.asText(QStringLiteral("DeBz"));
    p.Item.XmSm = de.asInt(QStringLiteral("DeSm"));
    p.Item.XmGys = de.asInt(QStringLiteral("DeGys"));
    // The quantity is read as a raw 64-bit integer and wrapped by Money::Qty::fromRaw.
    p.Item.XmGcl = Money::Qty::fromRaw(de.asInt64(QStringLiteral("DeGcl")));
    p.ZyZcHj = de.asInt64(QStringLiteral("ZyZcHj"));
    p.ZcHj = de.asInt64(QStringLiteral("ZcHj"));
    p.FcHj = de.asInt64(QStringLiteral("FcHj"));
    p.RgHj = de.asInt64(QStringLiteral("RgHj"));
    ClientDataSet &lines = form()->cDatasetDeCl;
    // Visits every line row in turn, pairing the row that LineRowOfCurrent reads with its ClJj
    // value. Afterwards the lines cursor stands on the last row.
    for (int row = 0; row < lines.recordCount(); ++row) {
        lines.moveTo(row);
        p.Lines << TPickedLine{LineRowOfCurrent(lines), lines.asInt64(QStringLiteral("ClJj"))};
    }
    return p;
}

QList<TPickedItem> TXmSelectPicker::MarkedItems()
{
    QList<TPickedItem> out;
    if (!form())
        return out;
    ClientDataSet &de = form()->cDatasetDe;
    const int mark = de.fieldIndex(QStringLiteral("XzBz"));
    for (int row = 0; row < de.recordCount(); ++row) {
        if (!de.value(row, mark).toBool())
            continue;
        de.moveTo(row); // lists the row's material lines
        out << current();
    }
    return out;
}

std::optional<TPickedItem> TXmSelectPicker::ChosenItem()
{
    if (!form())
        return std::nullopt;
    form()->GotoChosenItem();
    const ClientDataSet &de = form()->cDatasetDe;
    // A recNo below 0 means there is no current row. An unchecked row means nothing is chosen, for
    // example after a refill has forgotten the bookmark.
    if (de.recNo() < 0 || !de.asBool(QStringLiteral("XzBz")))
        return std::nullopt;
    return current();
}
