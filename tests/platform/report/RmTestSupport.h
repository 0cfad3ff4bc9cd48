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
