#pragma once
#include "DocModel.h"
#include <QByteArray>
#include <QList>
#include <QStringList>

// Writes documents in the stored format (see TDocParser): the demo library,
// tests and anything that stores a document build them here.
class TDocWriter
{
public:
    static TDocSpan Text(const QString &text, int style = 1) { return {TDocSpan::Text, style, text, {}, {}}; }
    static TDocSpan Link(const QString &words, const QString &target) { return {TDocSpan::Link, 2, words, target, {}}; }
    static TDocSpan Picture(const QString &ref) { return {TDocSpan::Picture, 1, {}, {}, ref}; }
    static TDocSpan Break() { return {TDocSpan::LineBreak, 1, {}, {}, {}}; }

    TDocWriter &Background(const QString &ref);
    // Paragraph style 1 with the words in text style 0.
    TDocWriter &Heading(const QString &text);
    TDocWriter &Paragraph(int style, const QString &text);
    TDocWriter &Paragraph(int style, std::vector<TDocSpan> spans);
    // Body text: a first-line indent, justified (paragraph style 2).
    TDocWriter &Body(const QString &text) { return Paragraph(2, text); }
    // A bordered tip (paragraph style 6).
    TDocWriter &Tip(const QString &text) { return Paragraph(6, text); }
    // A picture centred on a line of its own, with an optional caption below.
    TDocWriter &Figure(const QString &ref, const QString &caption = {});
    TDocWriter &Bullets(const QStringList &items);
    TDocWriter &Table(const QStringList &header, const QList<QStringList> &rows);
    TDocWriter &PageBreak();

    const TDocModel &Model() const { return m_model; }
    QByteArray ToBytes() const { return Write(m_model); }
    QString PlainText() const { return m_model.plainText(); }
    static QByteArray Write(const TDocModel &model);

private:
    TDocModel m_model;
};
