#pragma once
#include <QString>

// The demo library: a complete, believable "Rezavuvir.dat" with the reference
// library, sample budgets, customers and settings. Its content is the same on
// every run.
class TDemoLibrary
{
public:
    // Writes a new library file encrypted with `key`; refuses a file that exists
    // (DbError). Needs a QGuiApplication for the pictures.
    static void Build(const QString &fileName, const QString &key);
};
