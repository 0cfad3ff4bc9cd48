#pragma once
#include <QFrame>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

// One search box of a library: its header picture, a combo box whose entries
// are the history of searches (newest first) and the button "查找". Enter in
// the combo box searches too. The five boxes differ in their history file,
// their picture, what they search and, for the document boxes, in turning
// commas into blanks.
class TSearchBoxFrame : public QFrame
{
    Q_OBJECT

public:
    // Puts a text at the top of the history and saves the history file. The
    // file's entries count, not only those read when the box was made, so two
    // boxes on one file keep each other's searches. Throws HelperError when
    // the file cannot be saved; the list keeps the text all the same.
    void AddSearchHistory(const QString &text);
    // Blank text: "请输入检索条件！". Otherwise the text as typed goes into the
    // history; then the search runs and its window shows. A search only
    // reads: a history that cannot be saved (a read-only data folder, a full
    // disk) is said once, after the results, until a save succeeds again.
    void BtnSearchClick();
    // The combo box's key press: Enter clicks the search button.
    void CombKeyPress(QChar key);

    QStringList History() const;
    QString HistoryFile() const;
    QString PictureFile() const;

    QFrame *bsSkinPanel1;
    QLabel *Image1;
    QPushButton *BtnSearch;

protected:
    struct Config
    {
        const char *frameName;
        const char *comboName;
        const char *historyFile; // in the data folder
        const char *pictureFile; // in Picture/ of the asset folder
        bool commasToBlanks;     // the document boxes split words at blanks
    };
    TSearchBoxFrame(const Config &config, QWidget *parent);

    // Runs the search with the text and shows the library's window.
    virtual void Search(const QString &text) = 0;
    // Replaces the entries by the history file's; false (entries as they were)
    // when it cannot be read.
    bool LoadHistory();
    QComboBox *Combo() const { return m_combo; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setEntries(const QStringList &entries);

    Config m_config;
    QComboBox *m_combo;
    // Whether the last save of any box failed and was said.
    static inline bool s_unsavedSaid = false;
};
