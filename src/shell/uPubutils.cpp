/*
 * Sizes and places windows on their screen's work area and keeps them placed when the window
 * manager's frame arrives late, through an event filter attached once per window. It also turns
 * BMP and JPEG bytes into thumbnails of the matching kind, parses picture names, shows GIFs in
 * labels, and provides small text, file and icon helpers. The widget-free overloads compute
 * rectangles so that they can be checked without a screen.
 */
#include "uPubutils.h"
#include "HelperError.h"
#include "PictureLimits.h"
#include "RmReport.h"
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include "JpegDecoder.h"
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace uPubutils {

QRect FitFormToWorkArea(const QRect &screen, const QRect &workArea, const QMargins &frame)
{
    // The size follows the screen's size, bounded by the work area; the place is
    // taken inside the work area, so a panel at the top or left covers nothing.
    const int w = screen.width() <= 1024 ? workArea.width() : std::min(1024, workArea.width());
    // Example: screen 1920x1080 with a work area of (0,32) 1920x1048 gives w 1024 and h 768. A
    // screen of 800x600 gives the whole work area.
    const int h = screen.height() <= 768 ? workArea.height() : std::min(768, workArea.height());
    // Continuing the example: left = (1920-1024)/2 = 448 and top = 32 + (1048-768)/2 = 172.
    const QRect outer(workArea.left() + (workArea.width() - w) / 2, workArea.top() + (workArea.height() - h) / 2, w, h);
    return outer.marginsRemoved(frame);
}

namespace {

QMargins frameOf(const QWidget *form)
{
    // The platform window reads the manager's frame afresh; the widget's copy is
    // taken once at show, often before the manager has put its frame on.
    if (const QWindow *handle = form->windowHandle(); handle && form->isVisible())
        return handle->frameMargins();
    // Before the window has a frame, these two rectangles are equal and the margins are zero.
    const QRect outer = form->frameGeometry(), inner = form->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

void placeIn(QWidget *form, const QMargins &frame, bool cover)
{
    // A form not yet on a screen uses the primary screen. With no screen at all, the form is left
    // where it is.
    QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    form->setGeometry(cover ? CoverWorkArea(screen->availableGeometry(), frame)
                            : FitFormToWorkArea(screen->geometry(), screen->availableGeometry(), frame));
}

// Fits the window again when the frame it was fitted with has changed: the
// window manager's frame is known only after the window is first shown.
class RefitOnFrame : public QObject
{
public:
    static constexpr const char *Name = "uPubutilsRefitOnFrame";

    // Parented to the form, so it is destroyed with it.
    RefitOnFrame(QWidget *form, const QMargins &fitted, bool cover) : QObject(form), m_fitted(fitted), m_cover(cover)
    {
        setObjectName(QLatin1String(Name));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        // The margins show up by the first paint or activation, not by a move.
        if (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize || t == QEvent::Paint
            || t == QEvent::WindowActivate) {
            auto *form = static_cast<QWidget *>(watched);
            const QMargins frame = frameOf(form);
            // Comparing with m_fitted ends the loop. The setGeometry inside placeIn raises Move
            // and Resize events, which then find the same frame and do nothing.
            if (form->isVisible() && frame != m_fitted) {
                m_fitted = frame;
                placeIn(form, frame, m_cover);
            }
        }
        // Never consumes the event, so the window still handles it.
        return false;
    }

private:
    QMargins m_fitted;
    bool m_cover;
};

void place(QWidget *form, bool cover)
{
    const QMargins frame = frameOf(form);
    placeIn(form, frame, cover);
    // Found by name: without its own meta-object, a typed search takes any child.
    if (!form->findChild<QObject *>(QLatin1String(RefitOnFrame::Name), Qt::FindDirectChildrenOnly))
        form->installEventFilter(new RefitOnFrame(form, frame, cover));
}

} // namespace

void FitFormToWorkArea(QWidget *form)
{
    place(form, false);
}

QRect CoverWorkArea(const QRect &workArea, const QMargins &frame)
{
    return workArea.marginsRemoved(frame);
}

void CoverWorkArea(QWidget *form)
{
    place(form, true);
}

bool ParsePictureRef(const QString &name, int &id, bool &fullPicture)
{
    if (name.isEmpty())
        return false;
    // Only an uppercase "B" marks a full picture. For "b17", toInt fails.
    const bool full = name.startsWith(QLatin1Char('B'));
    const QString digits = full ? name.mid(1) : name;
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    // toInt tolerates surrounding blanks, so the trimmed check refuses " 17". A lone "B" leaves
    // empty digits, which fail.
    if (!ok || digits.trimmed() != digits)
        return false;
    id = value;
    fullPicture = full;
    return true;
}

void LoadGifIntoImage(const QString &fileName, QLabel *image)
{
    QMovie *old = image->movie();
    image->clear();
    // Only a movie the label owns is deleted. One owned elsewhere is just detached by clear().
    if (old && old->parent() == image)
        delete old;
    // A missing file returns with the label already cleared, without throwing.
    if (!QFileInfo(fileName).isFile())
        return;
    auto *movie = new QMovie(fileName, "gif", image);
    if (!movie->isValid()) {
        // Deleted before throwing, so the label never holds a movie that failed.
        delete movie;
        throw HelperError(QStringLiteral("'%1' is not a valid GIF picture").arg(fileName));
    }
    image->setMovie(movie);
    movie->start();
}

namespace {

QImage decode(const QByteArray &bytes, const char *format)
{
    PictureLimits::AllowInQt();
    QImage image;
    if (!image.loadFromData(bytes, format))
        throw HelperError(QStringLiteral("The data is not a valid %1 picture").arg(QLatin1String(format)));
    return image;
}

} // namespace

bool ScaleJpegToWidth(const QImage &source, QByteArray &target, int width)
{
    QImage scaled;
    ScaleBitmapToWidth(source, scaled, width);
    // Kind 2 is JPEG, as in TTpItem's TpLx.
    target = EncodePicture(scaled, 2);
    return true;
}

bool ScaleBmpStreamToWidth(const QByteArray &source, QByteArray &target, int width)
{
    QImage scaled;
    ScaleBitmapToWidth(decode(source, "BMP"), scaled, width);
    target = EncodePicture(scaled, 1);
    return true;
}

bool ScaleJpegStreamToWidth(const QByteArray &source, QByteArray &target, int width)
{
    // Decoded within the decoder's bounds, straight at the coarsest of
    // libjpeg's scales that still covers the thumbnail: it skips the detail
    // that scaling would drop, a fraction of the work for a photograph.
    const JpegDecoder::Picture picture = JpegDecoder::Decode(source, QSize(width, 1));
    if (picture.image.isNull())
        throw HelperError(QStringLiteral("The data is not a valid JPEG picture: %1").arg(picture.error));
    const QSize size = picture.fullSize;
    // The height comes from the full size, not the decoded reduced size, so the thumbnail keeps
    // the original's proportions.
    const int height = ScaledHeight(size.width(), size.height(), width);
    // A picture no wider than the thumbnail goes through ScaleBitmapToWidth rather than a direct
    // scale.
    if (size.width() <= width)
        return ScaleJpegToWidth(picture.image, target, width);
    target = EncodePicture(picture.image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 2);
    return true;
}

QString IdToNameSuffix(qint64 n)
{
    // The magnitude is taken as unsigned, so -3 gives "_3" and the smallest qint64 gives
    // "_9223372036854775808" without overflow.
    return n < 0 ? QLatin1Char('_') + QString::number(0 - quint64(n)) : QString::number(n);
}

bool IsBlankText(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

QStringList SplitOnBlanks(const QString &text)
{
    // Only the blank separates: "a  b" gives ["a","b"], while a tab stays inside its word.
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList ListFilesByMask(const QString &folder, const QString &mask)
{
    const QDir dir(folder);
    // An empty folder is refused outright, because QDir would take it as the current directory.
    if (folder.isEmpty() || !dir.exists())
        return {};
    // Example: folder "/tmp" and file "a.jpg" give "/tmp/a.jpg".
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QStringList out;
    for (const QString &name :
         dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        out << prefix + name;
    return out;
}

QString MaterialClassText(const QVariant &cls)
{
    // NULL maps to 0, and so does a text that is not a number, so both show nothing.
    switch (cls.isNull() ? 0 : cls.toInt()) {
    case 1: return QStringLiteral("★材");
    case 2: return QStringLiteral("主材");
    case 3: return QStringLiteral("辅材");
    case 4: return QStringLiteral("人工");
    default: return QString();
    }
}

QList<QPixmap> LoadImageList(const QString &fileName, QSize iconSize)
{
    QList<QPixmap> icons;
    const QPixmap strip(fileName);
    if (strip.isNull() || iconSize.isEmpty())
        return icons;
    // A partial icon at the end is dropped: a strip 50 wide with icons 16 wide gives three, at x
    // 0, 16 and 32.
    for (int x = 0; x + iconSize.width() <= strip.width(); x += iconSize.width())
        icons.append(strip.copy(x, 0, iconSize.width(), std::min(iconSize.height(), strip.height())));
    return icons;
}

void SetButtonGlyph(const QList<QPixmap> &imageList, int index, QAbstractButton *button)
{
    if (!button || index < 0 || index >= imageList.size())
        return;
    const QPixmap &icon = imageList.at(index);
    button->setIcon(QIcon(icon));
    button->setIconSize(icon.size());
}

void SetReportMemo(TRmReport &report, const QString &objectName, const QString &text)
{
    report.SetMemoText(objectName, text);
}

} // namespace uPubutils
