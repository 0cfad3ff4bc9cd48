#pragma once
#include <QString>

class TRmPrepared;

// A prepared report as one Excel sheet: each band a row, each memo in the
// column of its left edge, numeric values as numbers with their format.
class TRmXlsxExport
{
public:
    // Throws ERmError; a failed write leaves the target as it was.
    static void Write(const TRmPrepared &report, const QString &sheetName, const QString &fileName);
};
