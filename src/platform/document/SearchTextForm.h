#pragma once
#include <QDialog>
#include "RichView.h"
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The find dialog: finds text in the document of the viewer it is attached to,
// one match per "查找下一个". Not modal and on top. Options, direction and text
// stay between searches and attachments.
//
// Under an application-modal window Qt drops input to every other top-level
// window, so while attached to a viewer in a modal window the dialog is a child
// window of it; when that window hides (a link window closes and is freed) the
// dialog leaves it, hides, and searches nothing more until attached again.
class TSearchTextForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSearchTextForm(QWidget *parent = nullptr);

    // Stores the viewer and shows the dialog (not modal).
    void Attach(TRichView *viewer);
    TRichView *Viewer() const { return m_viewer; }

    // "查找下一个": one search step; "文档搜索完毕！" when nothing more is found.
    void bsSkinButton1Click();
    // "取消": hides the dialog; the attachment stays.
    void bsSkinButton2Click();

    QLineEdit *EdtSearchText;
    QCheckBox *CkbWholeWord;
    QCheckBox *CkbMatchCase;
    QRadioButton *RbUp;
    QRadioButton *RbDown;
    QPushButton *bsSkinButton1;
    QPushButton *bsSkinButton2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leaveHost();

    QPointer<TRichView> m_viewer;
    QPointer<QWidget> m_host;
    bool m_placed = false;
};

// The single instance, created last at start-up.
extern TSearchTextForm *SearchTextForm;
