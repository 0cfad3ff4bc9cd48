#pragma once
#include <QString>
#include <vector>

class QPainter;
class TRmPrepared;

// The floors of the report benchmarks: the same output written with nothing
// but the library calls.
namespace ReportFloor {

// Every string of the prepared report drawn with its font at its place on a
// QPdfWriter page, without measuring anything.
void Pdf(const TRmPrepared &report, const QString &file);
// Every string of one page drawn with its font at its place, in the painter's
// coordinates.
void Page(const TRmPrepared &report, int page, QPainter &painter);
// Every cell of the prepared report's sheet written straight with libxlsxwriter.
void Xlsx(const TRmPrepared &report, const QString &file);

} // namespace ReportFloor
