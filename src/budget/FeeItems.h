#pragma once
#include <QList>
#include <QString>

class ClientDataSet;
class Database;
struct FieldDef;

// The fee items of GcSfXm as the fee editor's grid holds them: the stored
// items and, on top, the two base items 1 "材料费" and 2 "人工费", which are
// never stored, changed or deleted. Rows are kept by number; each remembers
// the number it was stored under (LoadedBh, empty for a new row).
class TFeeItems
{
public:
    static constexpr int kNameLength = 40;     // SfXmMc
    static constexpr int kFormulaLength = 200; // SfXmGs

    explicit TFeeItems(const Database &db) : m_db(db) {}

    static QList<FieldDef> Fields();
    // Empties (or creates) the dataset and fills it; the first row becomes current.
    void Load(ClientDataSet &ds) const;
    // Writes the current row under the number it was stored as (a new row under
    // its typed number) and posts it. A base row, a number below 3, a number
    // another stored item holds, or a text too long is refused: the message
    // is returned and nothing is written. Empty when saved.
    QString Save(ClientDataSet &ds) const;
    static bool IsBase(const ClientDataSet &ds);
    // Deletes the current row, and its stored row when it has one. Base rows
    // are refused with the returned message.
    QString Delete(ClientDataSet &ds) const;

private:
    const Database &m_db;
};
