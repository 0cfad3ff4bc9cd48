#pragma once
// Reading back the files a report writes: a PDF's text layer as pdftotext
// gives it, and the cells of an Excel file's first sheet.
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <utility>
#include <vector>

namespace ReportFiles {

inline QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

// The PDF's text as a viewer's search or copy reads it (pdftotext, laid out).
inline QString pdfText(const QString &file)
{
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}));
}

// The text of each page (laid out), in page order.
inline QStringList pdfPageTexts(const QString &file)
{
    QStringList pages = pdfText(file).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast(); // after the last page's form feed
    return pages;
}

// A page as pdftotext -bbox reads it: its size and its words, in points
// from the page's top-left corner. Characters wholly off the page are not
// read at all.
struct PdfWord
{
    QRectF box;
    QString text;
};
struct PdfPage
{
    QSizeF size;
    std::vector<PdfWord> words;
};

inline std::vector<PdfPage> pdfWords(const QString &file)
{
    std::vector<PdfPage> pages;
    const QByteArray html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    for (QXmlStreamReader xml(html); !xml.atEnd();) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto at = [&](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            pages.push_back(PdfPage{QSizeF(at("width"), at("height")), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.empty()) {
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            pages.back().words.push_back(PdfWord{box, xml.readElementText()});
        }
    }
    return pages;
}

// Characters that stand for an ideograph only by compatibility: the Kangxi
// and supplementary radicals and the compatibility ideographs.
inline bool isCompatibilityForm(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F);
}

inline QString compatibilityForms(const QString &text)
{
    QString out;
    for (char32_t c : text.toUcs4())
        if (isCompatibilityForm(c))
            out += QString::fromUcs4(&c, 1);
    return out;
}

// (row, column), both from 0.
using Cell = std::pair<int, int>;

inline Cell cellOf(QStringView ref)
{
    int col = 0, i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        col = col * 26 + (ref[i].unicode() - 'A' + 1);
    return {ref.mid(i).toInt() - 1, col - 1};
}

// The first sheet's cells: shared strings as their text, inline strings and
// numbers as the sheet holds them.
inline QMap<Cell, QString> sheetCells(const QString &xlsx)
{
    auto part = [&](const char *name) {
        return run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QString::fromLatin1(name)});
    };
    QStringList shared;
    for (QXmlStreamReader xml(part("xl/sharedStrings.xml")); !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            shared << QString();
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && !shared.isEmpty())
            shared.back() += xml.readElementText();
    }
    QMap<Cell, QString> cells;
    Cell at{-1, -1};
    QString type;
    for (QXmlStreamReader xml(part("xl/worksheets/sheet1.xml")); !xml.atEnd();) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("c")) {
            at = cellOf(xml.attributes().value(QLatin1String("r")));
            type = xml.attributes().value(QLatin1String("t")).toString();
        } else if (xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            cells[at] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        } else if (xml.name() == QLatin1String("t")) {
            cells[at] += xml.readElementText();
        }
    }
    return cells;
}

// The cell holding exactly this text, or (-1, -1).
inline Cell find(const QMap<Cell, QString> &cells, const QString &text)
{
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (it.value() == text)
            return it.key();
    return {-1, -1};
}

// The next non-empty cell to the right in the same row, or an empty text.
inline QString rightOf(const QMap<Cell, QString> &cells, Cell cell)
{
    for (auto it = cells.upperBound(cell); it != cells.cend() && it.key().first == cell.first; ++it)
        if (!it.value().isEmpty())
            return it.value();
    return QString();
}

} // namespace ReportFiles
