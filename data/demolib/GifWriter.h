#pragma once
#include <QByteArray>
#include <QImage>

// Writes GIF pictures, which Qt reads but cannot write: the picture is reduced
// to 256 colours and LZW-compressed into a single-frame GIF89a file.
class TGifWriter
{
public:
    static QByteArray encode(const QImage &image);
};
