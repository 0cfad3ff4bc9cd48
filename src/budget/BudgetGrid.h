#pragma once
#include "ClientDataSetModel.h"
#include <functional>
#include <memory>

class QMenu;
class QTableView;
class QWidget;

// What the budget editor's two grids (work items, material lines) share.
class TBudgetGrid
{
public:
    // An editable grid over the model: typed values go to commit, the remark
    // column takes at most 200 characters, one row is selected at a time, an
    // edit starts on a double click or a typed key, the horizontal scroll bar
    // stays, a right click opens the popup and a cell click calls onClick.
    static QTableView *Make(QWidget *parent, const char *name, ClientDataSetModel *model,
                            ClientDataSetModel::Commit commit, int remarkColumn, QMenu *popup,
                            std::function<void()> onClick);

    // The cell being typed in a frame's own grid is written, then the one in
    // the host's other grid (hook, when set): before anything moves the rows.
    static void CommitCellEdits(ClientDataSetModel *own, const std::function<void()> &other)
    {
        own->CommitOpenEditor();
        if (other)
            other();
    }

    // The picker a frame was given, else its own one, made on first use.
    template <class Own, class Picker>
    static Picker *PickerOf(Picker *given, std::unique_ptr<Picker> &own)
    {
        if (given)
            return given;
        if (!own)
            own = std::make_unique<Own>();
        return own.get();
    }
};
