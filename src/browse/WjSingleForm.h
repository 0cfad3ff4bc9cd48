#pragma once
#include <QDialog>

class TWjBrowserFrame;

// The single-document window: one stored document, caption "文件浏览", shown
// modally and freed when it closes. Document links and every caller that shows
// one document modally use it, so the library window may stay open meanwhile.
class TWjSingleForm : public QDialog
{
    Q_OBJECT

public:
    explicit TWjSingleForm(QWidget *parent = nullptr);

    // Shows document WjID in a new window, modal over owner's window; returns
    // the modal result once the window has closed and been freed.
    static int ShowModalDocument(int WjID, QWidget *owner = nullptr);

    TWjBrowserFrame *WjBrowserFrame;
};
