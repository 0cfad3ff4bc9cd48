#pragma once
#include "SearchBoxFrame.h"

class QComboBox;

// The regulation search box: words of the regulations; the documents window
// shows its result list without the tree. Commas, ASCII or full-width,
// separate words as blanks do.
class TFgWjSearchFrame : public TSearchBoxFrame
{
    Q_OBJECT

public:
    explicit TFgWjSearchFrame(QWidget *parent = nullptr);
    QComboBox *CombFgWjMc;

protected:
    void Search(const QString &text) override;
};
