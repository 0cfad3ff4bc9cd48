#pragma once
#include <QString>
#include <QUrl>

// What a link of a document asks for. Targets are free text written in the
// document, so each is checked: a web link must parse as an "http:" or
// "https:" address with a host; "openfile:" and "openpic:" count only at the
// start (any case) and must be followed by an integer id; anything else,
// "openvideo:" included, asks for nothing.
class TLinkTarget
{
public:
    enum Kind { None, Web, Document, Picture };

    static TLinkTarget Parse(const QString &target);

    Kind kind = None;
    QUrl url; // Web: the address as written
    int id = 0; // Document: `WjID`; Picture: `TpID`
};
