#pragma once
#include "uDecoList.h"
#include <QDialog>

class QFrame;
class RollPanel;
class TFlashFrame;
class TTpBrowserFrame;
class TTpListFrame;
class TWjBrowserFrame;

// The highlight-scheme viewer ("局部亮点装饰方案"): a highlight picture in the
// picture viewer frame, the document describing it below, and the thumbnails of
// the caller's highlights at the left. Modal. "前一个" and "下一个" step through
// the list (picture and description), "退出" closes.
class TLdTpBrowserForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLdTpBrowserForm(QWidget *parent = nullptr);

    // Keeps a copy of the list (the caller may change or free its own) and
    // rebuilds the thumbnails; tile extra values are the descriptions.
    void SetGroup(const TLdTpGroup *group);
    // Opens modally at picture TpID with description LdSm; returns the modal result.
    int ShowLdTp(int TpID, int LdSm, bool showList);
    // What ShowLdTp does before the window shows.
    void PrepareLdTp(int TpID, int LdSm, bool showList);
    // Shows one highlight in the two frames.
    void ShowHighlight(int TpID, int LdSm);
    void PictureTileClick(QObject *sender, int key, int extra);
    void ShowPrevious();
    void ShowNext();

    int Index() const { return m_index; }
    const TLdTpGroup &Group() const { return m_group; }

    TFlashFrame *FlashFrame1;
    QWidget *PnlSpace1;
    RollPanel *PnlSmallPicList;
    TTpListFrame *TpListFrame1;
    QWidget *PnlWj;
    TTpBrowserFrame *TpBrowserFrame1;
    RollPanel *PnlLdSm;
    TWjBrowserFrame *WjBrowserFrame1;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void stepTo(int index);
    void updatePrevNext();
    int indexOf(int TpID) const;

    TLdTpGroup m_group;
    int m_index = -1;
};

extern TLdTpBrowserForm *LdTpBrowserForm;
