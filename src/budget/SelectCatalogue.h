#pragma once
#include "Database.h"
#include "LazyFolderTree.h"
#include <QString>

class ClientDataSet;
class DbQuery;
class TStackGroup;

// What the two pickers read from their catalogue: the work items (folders DeMl,
// items V_DeZl with their material lines V_DeCl) or the materials (folders ClMl,
// materials ClZl). Table and column names come from this fixed map only; every
// value is a bound parameter. Statements run on the query given (the scratch
// query), the lists land in the pickers' datasets.
class TSelectCatalogue
{
public:
    enum Kind { WorkItems, Materials };

    // Folder chains deeper than this count as broken.
    static constexpr int kMaxFolderDepth = 100;

    TSelectCatalogue(Kind kind, DbQuery &query) : m_kind(kind), m_query(query) {}
    Kind kind() const { return m_kind; }

    // Subfolders of a folder (0: the top), by PxBh.
    QList<FolderRow> Folders(int parentId) const;

    // The check list's fields: cDatasetDe or cDatasetCl.
    static void DefineListFields(Kind kind, ClientDataSet &list);
    // The material lines of an item: cDatasetDeCl (work items only).
    static void DefineLineFields(ClientDataSet &lines);

    // Replaces the list by a folder's entries or by the entries whose name
    // contains the text (taken literally; blank lists everything), every check
    // clear. The current row is left on the first row (none when empty);
    // nothing else moves, so the caller decides where the list stands.
    void FillFolder(ClientDataSet &list, int mlId) const;
    void FillSearch(ClientDataSet &list, const QString &text) const;
    // Replaces the lines by the item's material lines, by class and PxBh, each
    // with its line cost ClJj.
    void FillLines(ClientDataSet &lines, int deId) const;

    // Pushes the folder chain of an entry, its own folder first, so the top
    // folder ends on top. False when the entry is unknown. The climb stops at a
    // missing folder, at a folder seen before (a cycle) and after
    // kMaxFolderDepth folders; such a chain does not reach the top, so the
    // descent from the root stops where it breaks.
    bool ClimbFolders(int id, TStackGroup &stack) const;

    // The pickers' names of the material classes; other values show empty.
    static QString ClassName(int cls);

private:
    // The query's rows, read straight in the list's field order, become the list.
    void fill(ClientDataSet &list, const QString &where, const DbParams &params) const;

    Kind m_kind;
    DbQuery &m_query;
};
