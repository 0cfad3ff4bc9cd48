#pragma once
#include "ClientDataSetModel.h"
#include "LazyFolderTree.h"
#include <QString>

class ClientDataSet;
class DbQuery;

// What the materials library and the work-item library read: material folders
// (ClMl), materials (ClZl), work items (V_DeZl) and an item's material lines
// (V_DeCl), and how their grids show them. Every value is a bound parameter;
// name searches match the text literally. Statements run on the query given
// (the scratch query).
class TCatalogueLibrary
{
public:
    explicit TCatalogueLibrary(DbQuery &query) : m_query(query) {}

    // Subfolders of a material folder (0: the top), by PxBh.
    QList<FolderRow> MaterialFolders(int parentId) const;

    // cDatasetCl: the materials, kept in order of class (ClSx).
    static void DefineMaterialFields(ClientDataSet &materials);
    // A folder's materials by PxBh, or every material whose name contains the
    // text, by name; within a class the rows keep that order. The list stands
    // on its first row (none when empty) and no after-scroll has run.
    void LoadMaterials(ClientDataSet &materials, int mlId) const;
    void SearchMaterials(ClientDataSet &materials, const QString &text) const;

    // cDatasetDe: work items with their per-unit class costs.
    static void DefineItemFields(ClientDataSet &items);
    // cDatasetDeCl: an item's material lines with their line cost ClJj.
    static void DefineItemMaterialFields(ClientDataSet &lines);
    // Every item whose name contains the text, by PxBh then code. The list
    // stands on its first row and no after-scroll has run.
    void SearchWorkItems(ClientDataSet &items, const QString &text) const;
    // The item's lines by class then PxBh, each with ClJj = trunc(ClDj x ClSl x
    // ClZk / 1000). The list stands on its last line and no after-scroll has run.
    void LoadItemMaterials(ClientDataSet &lines, int deId) const;

    // The grids' columns with their display rules: prices and costs in yuan
    // ("0.##"), discounts below 1000 as the Chinese figure, classes by label.
    static QList<GridColumn> MaterialColumns();     // sGridCl of the materials library
    static QList<GridColumn> ItemColumns();         // sGridXm
    static QList<GridColumn> ItemMaterialColumns(); // sGridCl of the work-item library

private:
    void load(ClientDataSet &list, const QList<FieldDef> &fields, const QString &from, const QString &where,
              const QString &order, const QVariantList &params) const;

    DbQuery &m_query;
};
