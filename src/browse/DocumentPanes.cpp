/*
 * Builds the document column as a vertical stack. The description pane stretches to fill it, while
 * the sales pane and its spacer start hidden and are shown or hidden together by ShowDocuments for
 * each entry.
 */
#include "DocumentPanes.h"
#include "RollPanel.h"
#include "WjBrowserFrame.h"
#include <QVBoxLayout>

TDocumentPanes::TDocumentPanes(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PnlWj"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    PnlSm = new RollPanel(QStringLiteral("基本资料介绍"), this);
    PnlSm->setObjectName(QStringLiteral("PnlSm"));
    WjBrowserFrame1 = new TWjBrowserFrame;
    WjBrowserFrame1->setObjectName(QStringLiteral("WjBrowserFrame1"));
    PnlSm->SetContent(WjBrowserFrame1);

    PnlGysSpace = new QWidget(this);
    PnlGysSpace->setObjectName(QStringLiteral("PnlGysSpace"));
    PnlGysSpace->setFixedHeight(4);

    PnlGys = new RollPanel(QStringLiteral("销售信息"), this);
    PnlGys->setObjectName(QStringLiteral("PnlGys"));
    PnlGys->setFixedHeight(221);
    WjBrowserFrame2 = new TWjBrowserFrame;
    WjBrowserFrame2->setObjectName(QStringLiteral("WjBrowserFrame2"));
    PnlGys->SetContent(WjBrowserFrame2);

    // Stretch factor 1 gives the description pane all the height left over by the fixed 4-pixel
    // spacer and the fixed 221-pixel sales pane.
    l->addWidget(PnlSm, 1);
    l->addWidget(PnlGysSpace);
    l->addWidget(PnlGys);
    // Both stay hidden until ShowDocuments gets a positive sales id.
    PnlGysSpace->hide();
    PnlGys->hide();
}

void TDocumentPanes::ShowDocuments(int description, int sales)
{
    WjBrowserFrame1->ShowDocument(description);
    if (sales <= 0) {
        PnlGys->hide();
        PnlGysSpace->hide();
    } else {
        WjBrowserFrame2->ShowDocument(sales);
        PnlGysSpace->show();
        PnlGys->show();
    }
    // Lifts the column above any sibling widgets that overlap it in the parent.
    raise();
}
