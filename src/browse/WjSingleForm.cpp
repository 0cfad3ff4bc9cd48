/*
 * Hosts one document viewer frame in a modal dialog; ShowModalDocument creates the dialog, loads
 * the document and runs it until it closes.
 */
#include "WjSingleForm.h"
#include "WjBrowserFrame.h"
#include "uPubutils.h"
#include <QVBoxLayout>
#include <memory>

TWjSingleForm::TWjSingleForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("WjSingleForm"));
    setWindowTitle(QStringLiteral("文件浏览"));
    WjBrowserFrame = new TWjBrowserFrame(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 6, 3, 6);
    layout->addWidget(WjBrowserFrame);
    uPubutils::FitFormToWorkArea(this);
}

int TWjSingleForm::ShowModalDocument(int WjID, QWidget *owner)
{
    // The unique_ptr frees the dialog when this function returns after exec, and parenting to the
    // owner's top-level window keeps the dialog modal over that whole window.
    auto form = std::make_unique<TWjSingleForm>(owner ? owner->window() : nullptr);
    form->setModal(true);
    form->WjBrowserFrame->ShowDocument(WjID);
    return form->exec();
}
