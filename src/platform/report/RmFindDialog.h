#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;

// The preview's find box: a text, match case, and "查找下一个" that asks the
// preview for the next memo holding the text.
class TRmFindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TRmFindDialog(QWidget *parent);
    QString text() const;
    bool matchCase() const;

signals:
    void findNext();

private:
    QLineEdit *m_text;
    QCheckBox *m_case;
};
