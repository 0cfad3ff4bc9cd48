/*
 * Builds a test widget that stacks the item frame over a labelled material frame in a vertical
 * splitter and connects the two. Both frames share one database connection. The item frame reads
 * lines through a pointer to the material frame's dataset, and five callbacks carry scrolling,
 * deltas, pending changes, catch-up and the shown section name between them. SetOwner passes the
 * same owner ids to both frames and can be called again later.
 */
#pragma once
#include "BudgXmClFrame.h"
#include "BudgXmFrame.h"
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

// Both budget frames wired as the budget windows wire them: the item frame's
// scroll lists the material frame's lines, the material frame's deltas go
// back to the item frame.
class TBudgetHost : public QWidget
{
public:
    TBudgetHost(const Database &db, const TBudgetOwner &owner)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        auto *split = new QSplitter(Qt::Vertical, this);
        xm = new TBudgXmFrame(split);
        auto *lower = new QWidget(split);
        auto *lowerLayout = new QVBoxLayout(lower);
        lowerLayout->setContentsMargins(0, 0, 0, 0);
        lowerLayout->setSpacing(2);
        lowerLayout->addWidget(new QLabel(QStringLiteral("材料配比列表"), lower));
        cl = new TBudgXmClFrame(lower);
        lowerLayout->addWidget(cl);
        layout->addWidget(split);
        split->setSizes({300, 220});

        xm->SetConnection(&db);
        cl->SetConnection(&db);
        xm->MaterialDataSet = &cl->cDatasetXmCl;
        // The lambdas capture the host, which owns both frames as Qt children through the splitter
        // and layout, so the frames are destroyed with the host whose pointers the callbacks use.
        xm->OnItemScroll = [this](ClientDataSet &items) { cl->LoadItemMaterials(items); };
        cl->OnMaterialDelta = [this](bool reload, const TClassDeltas &d) {
            xm->ApplyMaterialDelta(reload, d);
        };
        cl->OnMaterialChanging = [this](int clId) { xm->MaterialChanging(clId); };
        cl->OnCatchUp = [this] { return xm->CatchUp(); };
        cl->OnSectionName = [this] { return xm->ShownSectionName(); };
        SetOwner(owner);
    }

    void SetOwner(const TBudgetOwner &owner)
    {
        xm->SetFlID(owner.FlID);
        xm->SetBudgetKind(owner.Kind);
        xm->SetKxID(owner.KxID);
        xm->SetKhID(owner.KhID);
        cl->SetBudgetKind(owner.Kind);
        cl->SetFlID(owner.FlID);
        cl->SetKxID(owner.KxID);
        cl->SetKhID(owner.KhID);
    }

    TBudgXmFrame *xm;
    TBudgXmClFrame *cl;
};
