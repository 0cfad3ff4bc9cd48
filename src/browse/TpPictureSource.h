#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>

// A stored picture (`TpLx` 1 BMP, 2 JPEG, 3 GIF, and its bytes), decoded for
// what it is needed for rather than always whole: a photograph of 64 million
// pixels is more than Qt decodes in one image, and more than a screen shows.
// JPEGs go through JpegDecoder (libjpeg's own scaling, within its bounds).
class TTpPictureSource
{
public:
    // The screen copy holds at most this many pixels (96 MB).
    static constexpr qint64 kScreenPixels = 24LL * 1024 * 1024;

    TTpPictureSource() = default;
    TTpPictureSource(int kind, const QByteArray &bytes);

    // The picture's own size from its header; invalid when it has none.
    QSize OwnSize() const { return m_own; }
    // The whole picture, or, above kScreenPixels, a copy reduced by a half,
    // a quarter or an eighth to fit; null when it does not decode.
    QImage ForScreen() const;
    // The picture at least `target` in size where it has that many pixels
    // (for printing into that rectangle), else whole; null when it does not
    // decode.
    QImage ForTarget(QSize target) const;

private:
    QImage decode(QSize atLeast) const;

    int m_kind = 0;
    QByteArray m_bytes;
    QSize m_own;
};
