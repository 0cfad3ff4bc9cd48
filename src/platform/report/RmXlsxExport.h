#pragma once
#include "RmPrepared.h"
#include <QString>
#include <vector>

// A report's sheet rows as one Excel sheet: each band as many rows as its
// memos have heights, each memo in the column of its left edge, numeric
// values as numbers with their format.
class TRmXlsxExport
{
public:
    // Throws ERmError; a failed write leaves the target as it was.
    static void Write(const std::vector<TRmSheetRow> &rows, const QString &sheetName, const QString &fileName);
};
