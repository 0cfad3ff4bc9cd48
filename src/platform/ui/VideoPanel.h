#pragma once
#include <QWidget>

class QMediaPlayer;
class QVideoWidget;

// A black panel that plays one video file, looping, with play and pause. A file
// that is missing or does not play leaves the panel black and says nothing.
// The media player (which loads the media backend) is made when a video is
// first played, so that a panel costs nothing at start-up.
// Hiding the panel (its window closed or minimised) pauses the video; showing it
// again resumes a video that was playing.
class VideoPanel : public QWidget
{
    Q_OBJECT

public:
    explicit VideoPanel(QWidget *parent = nullptr);

    // Loads the file (again) and plays it from the start.
    void PlayFromStart(const QString &fileName);
    void Play();
    // Pauses a playing video and resumes a paused one; otherwise nothing.
    void TogglePause();
    // Stops the video and goes back to its start; Play starts it again.
    void Stop();

    bool IsPlaying() const;
    bool IsPaused() const;
    qint64 Position() const;
    // Null until a video was first played.
    QMediaPlayer *Player() const { return m_player; }

    // Qt's default media backend plays nothing here: the FFmpeg one is chosen
    // unless the user set one. Call before the application object exists.
    static void ChooseBackend();
    // The path the media backend is given for a file (see the source).
    static QString PlayablePath(const QString &fileName);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QMediaPlayer *player();

    QMediaPlayer *m_player = nullptr;
    QVideoWidget *m_view;
    bool m_resumeOnShow = false;
};
