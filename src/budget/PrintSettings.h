#pragma once
#include <QVariant>

class Database;

// The budget book's settings row of XtCs, written one setting at a time the
// moment its control is left or clicked.
class TPrintSettings
{
public:
    enum Setting { Title, Note, KeyMainMaterial, MainMaterial, AuxiliaryMaterial, Labour };
    static constexpr int kTitleLength = 100; // YssBt

    // Writes the setting into the first row, or into a new row when the table
    // is empty; the other columns of a new row stay empty. Flags are 1 or 0.
    static void Write(const Database &db, Setting setting, const QVariant &value);
    static void WriteFlag(const Database &db, Setting setting, bool on) { Write(db, setting, on ? 1 : 0); }
};
