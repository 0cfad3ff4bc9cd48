#pragma once
#include "DocModel.h"
#include <QByteArray>

// Reads a stored document. The format: an XML text whose root is
// <rzdoc version="1" background="12">, holding in order
//   <p s="0..6">inline</p>            a paragraph of paragraph style s
//   <ul><li>inline</li>...</ul>       a bullet list
//   <table><tr><th>inline</th><td>inline</td></tr></table>
//   <pagebreak/>
// where inline is text (text style 1; 3 in <th>, 4 in <td>), <t s="0..4">text</t>,
// <a href="target" s="2">words</a>, <img src="12"/> or <br/>. Unknown elements
// are passed over; a style outside the sheet takes the default.
// A blob that does not begin with the format's root is an older plain-text
// document (UTF-8, else GB18030): one paragraph a line.
class TDocParser
{
public:
    struct Limits
    {
        int maxBytes = 4 * 1024 * 1024;
        int maxDepth = 8;
        int maxBlocks = 10000;
        int maxSpans = 100000;
        int maxRows = 500;
        int maxColumns = 30;
        int maxPictures = 500;
    };

    // Never throws: a fault or an exceeded limit ends the reading, keeps what
    // was read before and marks the model damaged.
    static TDocModel Parse(const QByteArray &blob, const Limits &limits);
    static TDocModel Parse(const QByteArray &blob) { return Parse(blob, Limits()); }
    // Whether the blob carries the format's header (else it is plain text).
    static bool HasHeader(const QByteArray &blob);
    // The words of a stored document for `WbWj`.
    static QString PlainText(const QByteArray &blob) { return Parse(blob).plainText(); }
};
