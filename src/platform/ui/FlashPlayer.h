#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>

class QMovie;

// The decoration player: plays an animated picture (GIF or WebP) scaled to fit
// ("ShowAll": aspect kept, centred on the window's background). It offers what
// the decoration panels use of a movie player: the movie to load, the current
// frame, play and go-to-frame, and the command signal. Decoration movies run no
// code, so nothing raises FSCommand; it is there for hosts that listen to it.
class FlashPlayer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Movie READ Movie WRITE SetMovie)
    Q_PROPERTY(int FrameNum READ FrameNum WRITE GotoFrame)

public:
    explicit FlashPlayer(QWidget *parent = nullptr);
    ~FlashPlayer() override;

    // Path of the movie. Setting it loads that movie and shows its first frame,
    // paused; a path that does not load (" ", a missing or broken file) leaves
    // the player blank.
    QString Movie() const { return m_movie; }
    void SetMovie(const QString &path);
    // Current frame, 0-based; -1 while blank.
    int FrameNum() const;
    // Starts or resumes playing, looping; nothing happens while blank.
    void Play();
    // Pauses at the current frame.
    void Stop();
    void GotoFrame(int frame);
    bool IsPlaying() const;
    bool IsBlank() const { return m_movieObj == nullptr; }
    // The frame as it is drawn now (null while blank), unscaled.
    QPixmap CurrentPixmap() const;

signals:
    void FSCommand(const QString &command, const QString &args);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clear();
    void frameChanged();
    QRect targetRect(QSize frameSize) const;

    QString m_movie;
    QMovie *m_movieObj = nullptr;
    QPixmap m_scaled;  // the current frame at the drawn size
};
