#pragma once
#include <QFrame>

class RollPanel;
class TWjBrowserFrame;

// The document column of the materials and work-item libraries (PnlWj): the
// description pane "基本资料介绍" fills it, and the sales-information pane
// "销售信息" stands at the bottom, behind a 4-pixel spacer, only while the
// entry shown has such a document.
class TDocumentPanes : public QFrame
{
    Q_OBJECT

public:
    explicit TDocumentPanes(QWidget *parent = nullptr);

    // The description document in the upper pane; a sales document id of 0 or
    // less hides the lower pane and its spacer, a positive one shows it there.
    void ShowDocuments(int description, int sales);

    RollPanel *PnlSm;
    TWjBrowserFrame *WjBrowserFrame1;
    QWidget *PnlGysSpace;
    RollPanel *PnlGys;
    TWjBrowserFrame *WjBrowserFrame2;
};
