#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Decodes JPEG pictures that come from outside (uploads, budget files) with
// libjpeg under fixed bounds, so that any file is decoded or refused within
// about a second and a bounded amount of memory, whatever the machine has
// free: at most kMaxScans scans (a progressive file of thousands of empty
// scans would otherwise run for a minute), kMaxMemory for libjpeg's buffers,
// kMaxMilliseconds as a last stop. Corrupt data ends the decode with a reason,
// never the program.
class JpegDecoder
{
public:
    static constexpr int kMaxScans = 64;
    static constexpr long kMaxMemory = 512L * 1024 * 1024;
    static constexpr int kMaxMilliseconds = 5000;

    struct Picture
    {
        QImage image;    // RGB32; null when refused
        QSize fullSize;  // the picture's own size, once the header was read
        QString error;   // why it was refused
    };

    // Decodes at the coarsest of libjpeg's scales (1, 1/2, 1/4, 1/8) that still
    // covers `atLeast` in both directions; an empty `atLeast` means full size.
    // Pictures larger than maxPixels are refused before anything is decoded.
    static Picture Decode(const QByteArray &bytes, QSize atLeast = {}, qint64 maxPixels = 64LL * 1024 * 1024);
};
