#pragma once
#include "ClientDataSet.h"
#include "RmReport.h"
#include <QString>
#include <QStringList>

// A template of one A4 page (10 mm margins) around the given bands.
inline QByteArray rmTemplate(const QString &bands, const QString &page = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rmreport version=\"1\">\n"
                          "<page paper=\"A4\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\">%1</page>%2"
                          "</rmreport>\n")
        .arg(bands, page)
        .toUtf8();
}

// The texts of one page's boxes, in the order they were placed.
inline QStringList rmTexts(const TRmPrepared &p, int page)
{
    QStringList out;
    for (const TRmBox &b : p.pages[page].boxes)
        out << b.text;
    return out;
}

// The box whose text is exactly this, or nullptr.
inline const TRmBox *rmBox(const TRmPrepared &p, int page, const QString &text)
{
    for (const TRmBox &b : p.pages[page].boxes)
        if (b.text == text)
            return &b;
    return nullptr;
}

#include <QHash>
#include <QProcess>
#include <QRawFont>
#include "Skin.h"

// The text of a PDF as pdftotext reads it. The CJK fonts draw some ideographs
// and their radical forms with one glyph, and the PDF names such a glyph by its
// radical (工 reads back as U+2F2F); those are mapped back here.
inline QString rmPdfText(const QString &file)
{
    static const QHash<QChar, QChar> back = [] {
        QHash<QChar, QChar> map;
        for (const char *windowsName : {"宋体", "黑体"}) {
            const QRawFont font = QRawFont::fromFont(QFont(Skin::family(QString::fromUtf8(windowsName))));
            QHash<quint32, QChar> ideograph;
            for (char16_t c = 0x9FFF; c >= 0x4E00; --c)
                if (const auto g = font.glyphIndexesForString(QString(QChar(c))); !g.isEmpty() && g[0])
                    ideograph.insert(g[0], QChar(c));
            for (char16_t c = 0x2E80; c <= 0x2FDF; ++c)
                if (const auto g = font.glyphIndexesForString(QString(QChar(c))); !g.isEmpty() && ideograph.contains(g[0]))
                    map.insert(QChar(c), ideograph.value(g[0]));
        }
        return map;
    }();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (QChar &c : text)
        c = back.value(c, c);
    return text;
}
