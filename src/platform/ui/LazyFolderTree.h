#pragma once
#include <QIcon>
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <functional>

class DbResult;

// One row of a folder table (TpMl, FgWjMl, DeMl, ClMl share the shape).
struct FolderRow
{
    int MlID = 0;
    QString MlMc;
    int FqMl = 0;
    int PxBh = 0;
};

// The record each node carries: kind 0 for a captioned root, 1 for a folder;
// the folder row; whether its subfolders have been read.
struct FolderNodeData
{
    int Kind = 1;
    int MlID = 0;
    int FqMl = 0;
    int PxBh = 0;
    bool Loaded = false;
};

// A folder tree whose children are read when a folder is first selected and
// kept afterwards. Selection changes made while nodes are being added are
// ignored (the ready flag); a click on the folder that is already selected
// reports it again, so a host can list it anew (after a search, say). A
// captioned root never collapses.
class LazyFolderTree : public QTreeWidget
{
    Q_OBJECT
public:
    // Reads the subfolders of a folder (0: the top level), in display order.
    using Loader = std::function<QList<FolderRow>(int parentId)>;
    // Told of a selected node once its subfolders are read.
    using Selected = std::function<void(QTreeWidgetItem *node)>;

    explicit LazyFolderTree(QWidget *parent = nullptr);

    void setLoader(Loader loader) { m_loader = std::move(loader); }
    void setOnSelected(Selected handler) { m_onSelected = std::move(handler); }
    // The icon every folder node gets as it is added (none by default).
    void setFolderIcon(const QIcon &icon) { m_folderIcon = icon; }

    // Adds the subfolders of mlId under node (none: at the top level, or under a
    // new root captioned rootCaption when that is not empty) and expands node
    // one level. Returns the node the folders went under (nullptr for the top).
    QTreeWidgetItem *loadFolderNodes(QTreeWidgetItem *node, int mlId, const QString &rootCaption = {});
    bool treeReady() const { return m_ready; }

    // The rows of a result with the columns MlID, MlMc, FqMl and PxBh, in any
    // order (DbError when one is missing).
    static QList<FolderRow> folderRows(const DbResult &result);

    static FolderNodeData nodeData(const QTreeWidgetItem *node);
    static bool hasData(const QTreeWidgetItem *node);
    // The first child of node (nullptr: top level) whose folder id is mlId.
    QTreeWidgetItem *childWithId(QTreeWidgetItem *node, int mlId) const;
    // Selects node; its selection handler runs as for a click.
    void selectNode(QTreeWidgetItem *node);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setNodeData(QTreeWidgetItem *node, const FolderNodeData &data);
    void nodeChosen(QTreeWidgetItem *node);

    Loader m_loader;
    Selected m_onSelected;
    QIcon m_folderIcon;
    bool m_ready = true;
    QTreeWidgetItem *m_currentAtPress = nullptr;
};
