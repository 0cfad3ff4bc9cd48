#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The engine's text is single bytes in the Chinese code page (936; GB18030,
// its superset, so that no character is lost): scripts are turned into those
// bytes before they are compiled, strings compare by them, and they are
// turned back only to be shown.
class TCodePage
{
public:
    static QByteArray Encode(QStringView text);
    static QString Decode(QByteArrayView bytes);
};
