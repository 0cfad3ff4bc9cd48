#pragma once
#include "ItemPicker.h"

class TXmSelectForm;

// The program's work-item picker (XmSelectForm) behind TItemPicker: reads the
// checked rows of cDatasetDe with the lines cDatasetDeCl lists for each.
class TXmSelectPicker : public TItemPicker
{
public:
    explicit TXmSelectPicker(TXmSelectForm *form = nullptr) : m_form(form) {}
    int ShowSelect(int xmId, bool singleChoice) override;
    int ListedCount() override;
    QList<TPickedItem> MarkedItems() override;
    std::optional<TPickedItem> ChosenItem() override;

private:
    TXmSelectForm *form() const;
    TPickedItem current();

    TXmSelectForm *m_form;
};
