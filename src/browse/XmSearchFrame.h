#pragma once
#include "SearchBoxFrame.h"

class QComboBox;

// The work-item search box: catalogue item names; the work-item library shows
// the hits.
class TXmSearchFrame : public TSearchBoxFrame
{
    Q_OBJECT

public:
    explicit TXmSearchFrame(QWidget *parent = nullptr);
    QComboBox *CombXmMc;

protected:
    void Search(const QString &text) override;
};
