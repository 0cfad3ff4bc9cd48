#pragma once
#include "ClientDataSet.h"
#include "ClientDataSetModel.h"
#include "SelectCatalogue.h"
#include "SelectMarks.h"
#include "uDecoList.h"
#include <QDialog>
#include <functional>

class LazyFolderTree;
class QLineEdit;
class QMenu;
class QTableView;
class QTreeWidgetItem;

// The modal picker over one catalogue: a lazily read folder tree, the list of
// the chosen folder or of a name search with a check column, and for work items
// the material lines of the current item. Created once; tree, list and position
// stay between uses. TXmSelectForm and TClSelectForm configure it.
class TSelectForm : public QDialog
{
    Q_OBJECT
public:
    // Set by the caller before ShowSelect: at most one row may be checked.
    bool SingleChoice = false;
    // Ids of the folders between an entry and the top, for opening at it.
    TStackGroup FolderStack;

    // Stand-ins for the document window and the picture viewer (tests); when
    // unset the popups open the program's own windows.
    std::function<void(int WjID)> OpenDocument;
    std::function<void(int TpID)> OpenPicture;

    // The popups' targets: a document by id, a picture by id with no side
    // list, each modal over the picker; an id of 0 shows nothing there.
    void ShowDocument(int WjID);
    void ShowMaterialPicture(int TpID);

    // Clears every check; opens at the entry when id is not 0; shows the window
    // modally and returns its result (1 for "确定").
    int ShowSelect(int id);
    void ClearMarks() { m_marks.ClearMarks(); }
    ClientDataSet::Bookmark ChosenRow() const { return m_marks.ChosenRow(); }

    // The modal run; tests put their own steps here (return the result).
    using ModalRunner = std::function<int(TSelectForm &form)>;
    static void SetModalRunner(ModalRunner runner);

    // The controls, for the windows' own names and for tests.
    LazyFolderTree *Tree() const { return m_tree; }
    QTableView *ListGrid() const { return m_listGrid; }
    QTableView *LinesGrid() const { return m_linesGrid; }
    QLineEdit *SearchBox() const { return m_search; }
    QMenu *ListMenu() const { return m_listMenu; }
    QMenu *LinesMenu() const { return m_linesMenu; }
    ClientDataSet &List() { return m_list; }
    ClientDataSet &Lines() { return m_lines; }

    // Button handlers: "检索", "确定", "取消".
    void bsSkinSpeedButton1Click();
    void bsSkinSpeedButton2Click() { done(1); }
    void bsSkinSpeedButton3Click() { done(2); }

protected:
    // A popup command: its object name, caption, the field whose id it opens,
    // and whether that id is a picture (else a document).
    struct PopupItem
    {
        const char *name;
        const char *caption;
        const char *field;
        bool picture = false;
    };
    struct Config
    {
        TSelectCatalogue::Kind kind;
        const char *name, *caption, *rootCaption;
        const char *treeName, *gridName, *searchName, *listPanelCaption;
        QList<GridColumn> listColumns;
        QList<PopupItem> listPopup;
        // Work items only: the grid of the current item's material lines.
        QList<GridColumn> lineColumns;
        QList<PopupItem> linesPopup;
    };

    explicit TSelectForm(Config config, QWidget *parent);

    // The folder's entries, every check and ChosenRow forgotten.
    void LoadFolderEntries(int mlId);
    void ClearList();
    // The tree's selection: a folder lists its entries, the root none.
    void TreeChange(QTreeWidgetItem *node);
    // A click on any cell of the list toggles the check of its row.
    void ListCellClick();
    void GotoChosen() { m_marks.GotoChosen(); }

    // Columns of the grids: plain text, the check mark "*", money in yuan, a
    // material class, a discount shown by the given rule.
    static GridColumn plainColumn(const char *field, const char *title, int width, bool visible = true);
    static GridColumn checkColumn(int width);
    static GridColumn moneyColumn(const char *field, const char *title, int width, bool visible = true);
    static GridColumn classColumn(const char *field, const char *title, int width);
    static GridColumn discountColumn(int width, QString (*format)(qint64));

private:
    void FormCreate();
    void build();
    QMenu *makePopup(QTableView *grid, const char *menuName, const QList<PopupItem> &items, ClientDataSet &records);
    // Where the list stands after a fill: work items on the first row (which
    // lists its lines once, standing on their first), materials on the last.
    void placeAfterFill();
    void listLines();
    void openAt(int id);
    bool databaseOpen() const;

    bool hasLines() const { return !m_config.lineColumns.isEmpty(); }

    Config m_config;
    ClientDataSet m_list;
    ClientDataSet m_lines; // work items only
    TSelectMarks m_marks{m_list};
    LazyFolderTree *m_tree = nullptr;
    QTableView *m_listGrid = nullptr;
    QTableView *m_linesGrid = nullptr;
    QLineEdit *m_search = nullptr;
    QMenu *m_listMenu = nullptr;
    QMenu *m_linesMenu = nullptr;
};
