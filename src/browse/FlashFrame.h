#pragma once
#include <QRandomGenerator>
#include <QStringList>
#include <QWidget>

class FlashPlayer;
class QFrame;

// A decoration panel: fills its parent with a decoration player, lists the
// animations of its movie folder (a folder under the program's asset folder) and
// plays one of them chosen at random while its window is active.
//
// Hosts call SetMovieFolder and PlayRandomMovie in their activation handler and
// StopMovie in their deactivation handler, so the folder is listed afresh each
// time (files added meanwhile are found) and an inactive window shows blank
// panels.
class TFlashFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TFlashFrame(QWidget *parent = nullptr);
    ~TFlashFrame() override;

    // Movie folder := AssetDir() + sub-folder ("Flash\\TpZl1\\" or "Flash/TpZl1");
    // movie list := its "*.gif" and "*.webp" files as full paths. A missing
    // folder gives an empty list.
    void SetMovieFolder(const QString &subFolder);
    // Plays a movie of the list chosen uniformly at random; an empty list
    // changes nothing.
    void PlayRandomMovie();
    // Both at once: the activation handlers' usual call.
    void Play(const QString &subFolder)
    {
        SetMovieFolder(subFolder);
        PlayRandomMovie();
    }
    // Unloads the movie and leaves the panel blank.
    void StopMovie();

    QString MovieFolder() const { return m_movieFolder; }
    const QStringList &MovieList() const { return m_movieList; }
    FlashPlayer *Player() const { return ShockwaveFlash1; }

    // A framed strip of the given height holding the frame: the decoration
    // bands at the top and bottom of the library windows.
    static QFrame *InStrip(TFlashFrame *frame, int height, QWidget *parent);

    // The movie files of a folder (full paths); empty when the folder is
    // missing.
    static QStringList ListMovies(const QString &folder);

public slots:
    // A movie's command: its word in the plain message box. Decoration movies
    // send none.
    void ShockwaveFlash1FSCommand(const QString &command, const QString &args);

private:
    FlashPlayer *ShockwaveFlash1;
    QString m_movieFolder;
    QStringList m_movieList;
    QRandomGenerator m_random;
};
