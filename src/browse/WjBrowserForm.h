#pragma once
#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;
class RollPanel;
class TItemListFrame;
class TWjBrowserFrame;

// The window in which stored documents are read: the regulations library (a
// tree of categories and regulations), the result list of the word searches
// over documents and regulations, and the document itself. Not modal; single
// documents shown modally go to the single-document window instead, so this
// window may stay open meanwhile.
class TWjBrowserForm : public QDialog
{
    Q_OBJECT

public:
    // What a tree node carries: kind 1 category, 2 regulation.
    struct NodeRecord
    {
        int id = 0;       // MlID or FgID
        int kind = 0;
        int document = 0; // FgWj for a regulation
        int parent = 0;
        int order = 0;
        int loaded = 0;   // 1 once a category's children are added
    };

    explicit TWjBrowserForm(QWidget *parent = nullptr);

    // Fill the result list with the matches and show the first; the window is
    // not shown. No match: the list stays empty and the document stays.
    void SearchDocuments(const QString &text);
    void SearchRegulations(const QString &text);
    // Shows the window (not modal, raised) with the tree and the list as asked.
    void ShowPanels(bool tree, bool list);
    void ShowDocument(int WjID);
    void LoadDocument(const QByteArray *stream);
    void ClearDocument();
    void ShowRegulationDocument(int WjID);

    void ListItemSelect(QObject *sender, int id);
    void TvWjChange(QTreeWidgetItem *node);
    static bool HasRecord(const QTreeWidgetItem *node);
    static NodeRecord RecordOf(const QTreeWidgetItem *node);

    QWidget *PnlSpace0;
    RollPanel *PnlWjTree;
    QTreeWidget *TvWj;
    QWidget *PnlSpace1;
    RollPanel *PnlWjList;
    TItemListFrame *ItemListFrame1;
    QWidget *PnlSpace2;
    TWjBrowserFrame *WjBrowserFrame;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormCreate();
    // Adds the categories under node (none: the top level) and, for a node,
    // its regulations; marks the node loaded and expands it one level.
    void LoadRegulationTree(QTreeWidgetItem *node, int id);
    QTreeWidgetItem *addNode(QTreeWidgetItem *node, const QString &text, const NodeRecord &record);
    template <typename Search> void fillList(Search search, const QString &text);

    bool m_treeReady = true;
};

extern TWjBrowserForm *WjBrowserForm;
