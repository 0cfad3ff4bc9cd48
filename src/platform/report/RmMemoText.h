#pragma once
#include <QList>
#include <QString>

// The text of a memo: literals and bracketed values.
//   [Data."Field"]  [Data."Field":format]      the field of the dataset's current row
//   [Sum(Data."Field")]  [Sum(Data."Field"):format]   64-bit sum over the group or report
//   [Title]  [Page]  [Pages]  [Date]          "[[" stands for a literal "["
class TRmMemoText
{
public:
    struct Segment
    {
        enum class Kind { Literal, Field, Sum, Title, Page, Pages, Date };
        Kind kind = Kind::Literal;
        QString text;    // literal
        QString dataSet; // Field, Sum
        QString field;
        QString format;  // empty: the value's own text
    };

    // Throws ERmError for a bracket that is not one of the forms above.
    static TRmMemoText parse(const QString &source);
    // A text shown as it stands (texts the program sets).
    static TRmMemoText literal(const QString &text);

    const QList<Segment> &segments() const { return m_segments; }
    // The one value segment when the text is nothing else (Excel writes it as a number).
    const Segment *singleValue() const;

private:
    QList<Segment> m_segments;
};
