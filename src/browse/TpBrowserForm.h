#pragma once
#include "uDecoList.h"
#include <QDialog>

class QWidget;
class RollPanel;
class TTpBrowserFrame;
class TTpListFrame;

// The modal picture viewer of the whole program. A caller hands it the
// pictures it shows (or none) and opens it at one of them; the viewer shows it
// full size, optionally with a column of thumbnails of the list, and steps
// through the list with the previous and next buttons.
//
// The single instance TpBrowserForm lives for the whole run; document links
// open a second, short-lived one of the same class.
class TTpBrowserForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTpBrowserForm(QWidget *parent = nullptr);

    // Keeps a copy of the group (nullptr: none) and rebuilds the thumbnail
    // column from it. Callers set it before every opening.
    void SetGroup(const TTpGroup *group);
    // Opens modally at picture TpID, with or without the thumbnail column;
    // returns the modal result.
    int ShowModalAt(int TpID, bool showList);
    // What ShowModalAt does before the window shows.
    void PrepareAt(int TpID, bool showList);

    // Callbacks of the frame and the grid.
    void CloseViewer();
    void ShowPrevious();
    void ShowNext();
    // Shows the picture and steps on from it.
    void PictureTileClick(QObject *sender, int key, int extra);

    bool HasGroup() const { return m_hasGroup; }
    const TTpGroup &Group() const { return m_group; }
    int Index() const { return m_index; }

    QWidget *PnlSpace1;
    RollPanel *PnlSmallPicList;
    TTpListFrame *TpListFrame1;
    QWidget *PnlSpace2;
    TTpBrowserFrame *TpBrowserFrame1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void ShowPicture(int TpID);
    int IndexOfPicture(int TpID) const;
    void UpdatePrevNext();

    TTpGroup m_group;
    bool m_hasGroup = false;
    int m_index = -1;
};

extern TTpBrowserForm *TpBrowserForm;
