#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Decodes JPEG pictures that come from outside (uploads, budget files) with
// libjpeg under fixed bounds on its work, which are the same on every machine
// and under any load: at most kMaxScans scans (a progressive file of thousands
// of empty scans would otherwise run for a minute), maxPixels pixels, and
// kMaxMemory for libjpeg's buffers. Within them every file is decoded or
// refused for what it is, never for the time it took; kLastStopMs of the
// decoding thread's processor time is only a last stop, far beyond what the
// largest picture within the bounds takes. Corrupt data ends the decode with a
// reason, never the program. A file too short for the picture its header
// declares, or one whose scans do not reach its end marker (a cut file), is
// refused from one pass over its bytes, before any buffer of the picture's size.
class JpegDecoder
{
public:
    static constexpr int kMaxScans = 64;
    static constexpr long kMaxMemory = 512L * 1024 * 1024;
    static constexpr qint64 kLastStopMs = 120000;

    // The decoding thread's processor time in milliseconds, read as the
    // decoder goes; tests put another clock in its place (null: the thread's
    // own again).
    using Clock = qint64 (*)();
    static void SetClock(Clock clock);

    struct Picture
    {
        QImage image;    // RGB32; null when refused
        QSize fullSize;  // the picture's own size, once the header was read
        QString error;   // why it was refused
    };

    // What Decode(bytes, atLeast) would ask of the machine, from the header
    // alone: the picture's declared size and the bytes of the buffers the
    // decode makes. Empty for bytes whose header cannot be read.
    struct Demand
    {
        QSize fullSize;
        qint64 memory = 0;
    };
    static Demand DemandOf(const QByteArray &bytes, QSize atLeast = {});

    // Decodes at the coarsest of libjpeg's scales (1, 1/2, 1/4, 1/8) that still
    // covers `atLeast` in both directions; an empty `atLeast` means full size.
    // Pictures larger than maxPixels are refused before anything is decoded.
    static Picture Decode(const QByteArray &bytes, QSize atLeast = {}, qint64 maxPixels = 64LL * 1024 * 1024);
};
