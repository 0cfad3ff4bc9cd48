#pragma once
#include "SearchBoxFrame.h"

class QComboBox;

// The material search box: material names; the materials library shows the
// hits with its folder panel rolled up.
class TClSearchFrame : public TSearchBoxFrame
{
    Q_OBJECT

public:
    explicit TClSearchFrame(QWidget *parent = nullptr);
    QComboBox *CombClMc;

protected:
    void Search(const QString &text) override;
};
