/*
 * Shows a folder tree whose children are loaded on demand through m_loader. Each item carries its
 * FolderNodeData in custom roles of column 0: kind 0 for the root and kind 1 for folders. Choosing
 * a node loads its children on first use, then calls m_onSelected. m_ready is cleared while items
 * are built, so currentItemChanged raised during loading reports nothing. m_currentAtPress lets a
 * click on the already-current item still report it.
 */
#include "LazyFolderTree.h"
#include "DbResult.h"
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace {
// The roles start just after Qt::UserRole, so they cannot clash with the standard ones.
enum Role { KindRole = Qt::UserRole + 1, IdRole, ParentRole, OrderRole, LoadedRole };
}

LazyFolderTree::LazyFolderTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(19);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (m_ready && current)
            nodeChosen(current);
    });
    // A click on the folder that was already current changes nothing, so the
    // tree says it again.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (m_ready && item && item == m_currentAtPress)
            nodeChosen(item);
    });
    // Only a root (kind 0) is held open.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (hasData(item) && nodeData(item).Kind == 0)
            expandItem(item);
    });
}

void LazyFolderTree::mousePressEvent(QMouseEvent *event)
{
    // Recorded before the base handler moves the current item, so itemClicked can tell a click on
    // the old current item from one that changed it.
    m_currentAtPress = currentItem();
    QTreeWidget::mousePressEvent(event);
}

void LazyFolderTree::setNodeData(QTreeWidgetItem *node, const FolderNodeData &d)
{
    node->setData(0, KindRole, d.Kind);
    node->setData(0, IdRole, d.MlID);
    node->setData(0, ParentRole, d.FqMl);
    node->setData(0, OrderRole, d.PxBh);
    node->setData(0, LoadedRole, d.Loaded);
}

bool LazyFolderTree::hasData(const QTreeWidgetItem *node)
{
    // An item counts as a node only when its kind role is set; nodeData returns defaults for any
    // other item.
    return node && node->data(0, KindRole).isValid();
}

QList<FolderRow> LazyFolderTree::folderRows(const DbResult &r)
{
    // The statements live with the trees' hosts: columns by name, found once.
    const int id = r.column(QStringLiteral("MlID")), name = r.column(QStringLiteral("MlMc")),
              parent = r.column(QStringLiteral("FqMl")), order = r.column(QStringLiteral("PxBh"));
    QList<FolderRow> rows;
    rows.reserve(r.recordCount());
    for (int i = 0; i < r.recordCount(); ++i)
        rows.append(FolderRow{r.field(i, id).asInt(), r.field(i, name).asText(), r.field(i, parent).asInt(),
                              r.field(i, order).asInt()});
    return rows;
}

FolderNodeData LazyFolderTree::nodeData(const QTreeWidgetItem *node)
{
    FolderNodeData d;
    if (!hasData(node))
        return d;
    d.Kind = node->data(0, KindRole).toInt();
    d.MlID = node->data(0, IdRole).toInt();
    d.FqMl = node->data(0, ParentRole).toInt();
    d.PxBh = node->data(0, OrderRole).toInt();
    d.Loaded = node->data(0, LoadedRole).toBool();
    return d;
}

QTreeWidgetItem *LazyFolderTree::loadFolderNodes(QTreeWidgetItem *node, int mlId, const QString &rootCaption)
{
    // While nodes are built m_ready is false, so selection signals do not report them; the old
    // value is restored on return.
    QScopedValueRollback guard(m_ready, false);
    if (!node && !rootCaption.isEmpty()) {
        node = new QTreeWidgetItem(this, QStringList{rootCaption});
        setNodeData(node, FolderNodeData{0, 0, 0, 0, true});
    }
    if (node) {
        FolderNodeData d = nodeData(node);
        // The node is marked loaded before the loader runs, so it is never loaded twice, even when
        // it has no children.
        d.Loaded = true;
        setNodeData(node, d);
    }
    // Without a loader the node is marked loaded but gets no children.
    const QList<FolderRow> rows = m_loader ? m_loader(mlId) : QList<FolderRow>{};
    for (const FolderRow &r : rows) {
        // With no node the rows become top-level items, each an unloaded kind-1 folder.
        auto *child = node ? new QTreeWidgetItem(node, QStringList{r.MlMc}) : new QTreeWidgetItem(this, QStringList{r.MlMc});
        setNodeData(child, FolderNodeData{1, r.MlID, r.FqMl, r.PxBh, false});
        if (!m_folderIcon.isNull())
            child->setIcon(0, m_folderIcon);
    }
    if (node)
        expandItem(node);
    return node;
}

QTreeWidgetItem *LazyFolderTree::childWithId(QTreeWidgetItem *node, int mlId) const
{
    const int n = node ? node->childCount() : topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem *c = node ? node->child(i) : topLevelItem(i);
        // Only kind-1 folders match, and the first one with the id is returned.
        if (hasData(c) && nodeData(c).Kind == 1 && nodeData(c).MlID == mlId)
            return c;
    }
    return nullptr;
}

void LazyFolderTree::selectNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // setCurrentItem on the current item emits nothing, so the choice is reported directly, and
    // only when the tree is ready.
    if (currentItem() == node) {
        if (m_ready)
            nodeChosen(node);
        return;
    }
    setCurrentItem(node);
}

void LazyFolderTree::nodeChosen(QTreeWidgetItem *node)
{
    if (!hasData(node))
        return;
    const FolderNodeData d = nodeData(node);
    // Children are loaded before the callback runs, so it already sees them.
    if (!d.Loaded)
        loadFolderNodes(node, d.MlID);
    if (m_onSelected)
        m_onSelected(node);
}
