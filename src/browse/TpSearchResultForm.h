#pragma once
#include "uDecoList.h"
#include "BandedForm.h"

class LazyFolderTree;
class QTreeWidgetItem;
class RollPanel;
class TFlashFrame;
class TTpListFrame;

// The picture library: a tree of picture folders (TpMl) and a grid of the
// thumbnails of the folder chosen or of a name search. A tile opens the picture
// viewer on the grid's pictures; its menu adds the picture to the current
// customer's favourites. Not modal; the single instance TpSearchResultForm
// lives for the whole run.
class TTpSearchResultForm : public TBandedForm
{
    Q_OBJECT

public:
    static constexpr int kSearchLimit = 80;

    explicit TTpSearchResultForm(QWidget *parent = nullptr);

    // Shows and raises the window, with or without the folder tree.
    void ShowWithTree(bool showTree);
    // The pictures whose name contains the text as typed (at most 80, by name,
    // from every folder). Blank text: "请输入检索条件！". The tree is left alone.
    void Search(const QString &text);

    void LoadCategories(QTreeWidgetItem *node, int id);
    void LoadPictures(int folderId);
    void LoadPicturesByName(const QString &text);
    void FillList();

    const TTpGroup &Group() const { return m_group; }

    RollPanel *PnlSmallTpList;
    LazyFolderTree *TvTpZl;
    RollPanel *PnlTpList;
    TTpListFrame *TpListFrame1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void TvTpZlChange(QTreeWidgetItem *node);
    // Fills the group from rows of TpID, TpMc, TpLx, SxTp.
    void loadGroup(const QString &sql, const QVariantList &params);

    TTpGroup m_group;
};

extern TTpSearchResultForm *TpSearchResultForm;
