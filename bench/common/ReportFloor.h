#pragma once
#include <QString>
#include <vector>

class TRmPrepared;

// The floors of the report benchmarks: the same output written with nothing
// but the library calls.
namespace ReportFloor {

// Every string of the prepared report drawn with its font at its place on a
// QPdfWriter page, without measuring anything.
void Pdf(const TRmPrepared &report, const QString &file);
// Every cell of the prepared report's sheet written straight with libxlsxwriter.
void Xlsx(const TRmPrepared &report, const QString &file);

} // namespace ReportFloor
