#pragma once
#include <QDialog>
#include <functional>

class Database;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// "打印设置": the budget book's title, note and printed material classes. Each
// control writes its setting to XtCs when it is left or clicked (the memos
// also on every way of closing), so "退  出" undoes nothing. Made for one use.
class TKhYsPrintSetupForm : public QDialog
{
    Q_OBJECT
public:
    TKhYsPrintSetupForm(const Database &db, QWidget *owner);

    // "打印设置" of the customer records window: the dialog, then `print` when
    // it ends with "打  印"; the dialog is freed also when printing fails.
    static void ShowThenPrint(const Database &db, QWidget *owner, const std::function<void()> &print);

    QPlainTextEdit *MemoTitle;
    QPlainTextEdit *MemoNote;
    QCheckBox *CkbZyZc;
    QCheckBox *CkbZc;
    QCheckBox *CkbFc;
    QCheckBox *CkbRg;
    QPushButton *bsSkinButton1; // "工程收费项目", never visible
    QPushButton *bsSkinButton2; // "打  印"
    QPushButton *bsSkinButton3; // "退  出"

    // Loads the controls from XtCs and writes the four flags back.
    void FormShow();
    void MemoTitleExit();
    void MemoNoteExit();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Database &m_db;
};
