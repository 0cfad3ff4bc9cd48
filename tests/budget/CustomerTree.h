#pragma once
#include "KhGlForm.h"
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// Opens every year and month of the customer tree, as clicking their arrows
// does: a month's customers are read when it is first opened.
inline void openEveryMonth(QTreeWidget *tree)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (const int level = TKhGlForm::NodeLevel(*it); level == 1 || level == 2)
            (*it)->setExpanded(true);
}
