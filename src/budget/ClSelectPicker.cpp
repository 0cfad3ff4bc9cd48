/*
 * Adapts the material chooser form to TMaterialPicker. Each call goes to the injected form, or
 * failing that to the global ClSelectForm; with neither, it returns 0, an empty list or nothing.
 * Picked rows are copied into TBudgetLineRow values by LineRowOfCurrent, with the amount reset to
 * zero.
 */
#include "ClSelectPicker.h"
#include "ClSelectForm.h"

// Reads only the current record, so callers move the dataset first. The discount goes through
// Money::storedDiscount, and the amount is taken from its raw integer.
TBudgetLineRow LineRowOfCurrent(const ClientDataSet &ds)
{
    TBudgetLineRow r;
    r.ClID = ds.asInt(QStringLiteral("ClID"));
    r.ClMc = ds.asText(QStringLiteral("ClMc"));
    r.ClDj = ds.asInt64(QStringLiteral("ClDj"));
    r.ClZk = Money::storedDiscount(ds.value(QStringLiteral("ClZk")));
    r.ClDw = ds.asText(QStringLiteral("ClDw"));
    r.ClPp = ds.asText(QStringLiteral("ClPp"));
    r.ClGg = ds.asText(QStringLiteral("ClGg"));
    r.ClCd = ds.asText(QStringLiteral("ClCd"));
    r.ClSx = ds.asInt(QStringLiteral("ClSx"));
    r.ClBz = ds.asText(QStringLiteral("ClBz"));
    r.ClTp = ds.asInt(QStringLiteral("ClTp"));
    r.ClSm = ds.asInt(QStringLiteral("ClSm"));
    r.ClGys = ds.asInt(QStringLiteral("ClGys"));
    r.ClDl = ds.value(QStringLiteral("ClDl"));
    r.ClSl = Money::Qty::fromRaw(ds.asInt64(QStringLiteral("ClSl")));
    r.PxBh = ds.asInt(QStringLiteral("PxBh"));
    return r;
}

TClSelectForm *TClSelectPicker::form() const
{
    return m_form ? m_form : ClSelectForm;
}

int TClSelectPicker::ShowSelect(int clId, bool singleChoice)
{
    if (!form())
        return 0;
    form()->SingleChoice = singleChoice;
    return form()->ShowSelect(clId);
}

int TClSelectPicker::ListedCount()
{
    return form() ? form()->cDatasetCl.recordCount() : 0;
}

QList<TPickedMaterial> TClSelectPicker::MarkedMaterials()
{
    QList<TPickedMaterial> out;
    if (!form())
        return out;
    ClientDataSet &list = form()->cDatasetCl;
    const int mark = list.fieldIndex(QStringLiteral("XzBz"));
    // The user's current row is bookmarked so that the moves needed to read each checked row don't
    // change it; it is restored after the loop.
    const ClientDataSet::Bookmark where = list.bookmark();
    for (int row = 0; row < list.recordCount(); ++row) {
        if (!list.value(row, mark).toBool())
            continue;
        list.moveTo(row);
        // Each result keeps its row index in the list beside the copied line.
        TPickedMaterial m{row, LineRowOfCurrent(list)};
        m.Line.ClSl = Money::Qty{}; // a new line starts with amount 0
        out << m;
    }
    list.gotoBookmark(where);
    return out;
}

std::optional<TPickedMaterial> TClSelectPicker::ChosenMaterial()
{
    if (!form())
        return std::nullopt;
    form()->GotoChosenMaterial();
    ClientDataSet &list = form()->cDatasetCl;
    // The current row is accepted only if it is checked, so a list with no checked row or no rows
    // at all (recNo below 0) gives nothing.
    if (list.recNo() < 0 || !list.asBool(QStringLiteral("XzBz")))
        return std::nullopt;
    TPickedMaterial m{list.recNo(), LineRowOfCurrent(list)};
    m.Line.ClSl = Money::Qty{};
    return m;
}
