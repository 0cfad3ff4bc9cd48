/*
 * Converts between Qt strings and GB18030 bytes, and skips the converter when every character is
 * ASCII, because Latin-1 then gives the same bytes.
 */
#include "CodePage.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (quint8(c) >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray TCodePage::Encode(QStringView text)
{
    if (isAscii(text))  // the usual formula, without a converter
        return text.toLatin1();
    // Stateless: each call converts on its own, carrying nothing over from an earlier call.
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString TCodePage::Decode(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}
