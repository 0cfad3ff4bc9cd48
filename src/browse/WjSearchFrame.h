#pragma once
#include "SearchBoxFrame.h"

class QComboBox;

// The document search box: words of the library's documents; the documents
// window shows its result list without the tree. Commas, ASCII or full-width,
// separate words as blanks do.
class TWjSearchFrame : public TSearchBoxFrame
{
    Q_OBJECT

public:
    explicit TWjSearchFrame(QWidget *parent = nullptr);
    QComboBox *CombWjMc;

protected:
    void Search(const QString &text) override;
};
