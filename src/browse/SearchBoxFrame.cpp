/*
 * Builds a search bar of picture, editable history combo box and search button, configured by a
 * subclass's Config and ending in the subclass's Search. A click or Enter checks the text, records
 * it in the history file through TSearchHistory, turns commas into blanks when configured and runs
 * the search. After each load or save the combo box's items match the list that was read or
 * written. A failed save is reported once per run of failures, through a flag shared by every box.
 */
#include "SearchBoxFrame.h"
#include "HelperError.h"
#include "SearchHistory.h"
#include "SkinMessage.h"
#include "uPubDefine.h"
#include "uPubutils.h"
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TSearchBoxFrame::TSearchBoxFrame(const Config &config, QWidget *parent) : QFrame(parent), m_config(config)
{
    setObjectName(QString::fromLatin1(config.frameName));
    resize(340, 60);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    bsSkinPanel1 = new QFrame(this);
    bsSkinPanel1->setObjectName(QStringLiteral("bsSkinPanel1"));
    outer->addWidget(bsSkinPanel1);

    auto *l = new QHBoxLayout(bsSkinPanel1);
    l->setContentsMargins(0, 0, 6, 0);
    l->setSpacing(4);
    Image1 = new QLabel(bsSkinPanel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedWidth(120);
    Image1->setAlignment(Qt::AlignCenter);
    m_combo = new QComboBox(bsSkinPanel1);
    m_combo->setObjectName(QString::fromLatin1(config.comboName));
    m_combo->setEditable(true);
    // The history is the list: Enter must not add the text, nor the list
    // complete or sort what is typed.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setCompleter(nullptr);
    m_combo->setMaxVisibleItems(8);
    m_combo->setMinimumWidth(100);
    m_combo->setFixedHeight(24);
    // The combo box holds the keyboard focus and hands keys on to its text
    // field directly, past the field's filters: Enter is caught on both.
    m_combo->installEventFilter(this);
    m_combo->lineEdit()->installEventFilter(this);
    BtnSearch = new QPushButton(QStringLiteral("查找"), bsSkinPanel1);
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    BtnSearch->setFixedSize(51, 24);
    BtnSearch->setStyleSheet(QStringLiteral("padding: 0;"));
    BtnSearch->setAutoDefault(false);
    l->addWidget(Image1);
    l->addWidget(m_combo, 1);
    l->addWidget(BtnSearch);
    connect(BtnSearch, &QPushButton::clicked, this, &TSearchBoxFrame::BtnSearchClick);

    // The picture and the history load apart: a picture that does not read
    // leaves the image empty and the history as the file holds it.
    try {
        // A HelperError from the picture is swallowed, so the box still builds with an empty
        // image.
        uPubutils::LoadGifIntoImage(PictureFile(), Image1);
    } catch (const HelperError &) {
    }
    // The result is ignored: an unreadable file leaves the new box with no entries.
    LoadHistory();
}

QString TSearchBoxFrame::HistoryFile() const
{
    return TSearchHistory::FilePath(QString::fromUtf8(m_config.historyFile));
}

QString TSearchBoxFrame::PictureFile() const
{
    return QDir(uPubDefine::AssetDir()).filePath(QStringLiteral("Picture/") + QString::fromUtf8(m_config.pictureFile));
}

QStringList TSearchBoxFrame::History() const
{
    QStringList entries;
    for (int i = 0; i < m_combo->count(); ++i)
        entries << m_combo->itemText(i);
    return entries;
}

bool TSearchBoxFrame::LoadHistory()
{
    const std::optional<QStringList> entries = TSearchHistory::Read(HistoryFile());
    if (!entries)
        return false;
    setEntries(*entries);
    return true;
}

void TSearchBoxFrame::setEntries(const QStringList &entries)
{
    // The typed text stays while the list changes under it.
    const QString typed = m_combo->currentText();
    m_combo->clear();
    m_combo->addItems(entries);
    // Index -1 leaves no entry selected before the typed text is put back into the edit field.
    m_combo->setCurrentIndex(-1);
    m_combo->setEditText(typed);
}

void TSearchBoxFrame::AddSearchHistory(const QString &text)
{
    // Without a readable file, the entries shown in the combo box are used as the base instead.
    QStringList entries = TSearchHistory::Read(HistoryFile()).value_or(History());
    TSearchHistory::Add(entries, m_combo->currentText(), text);
    setEntries(entries);
    // The combo box is updated before writing, so it holds the new text even when Write throws.
    TSearchHistory::Write(HistoryFile(), entries);
}

void TSearchBoxFrame::BtnSearchClick()
{
    if (uPubutils::IsBlankText(m_combo->currentText())) {
        SkinMessage::MessageDlg(QStringLiteral("请输入检索条件！"), SkinMessage::Information);
        return;
    }
    QString unsaved;
    try {
        AddSearchHistory(m_combo->currentText());
    } catch (const HelperError &e) {
        // The error is kept rather than shown at once, so the search still runs first.
        unsaved = e.message();
    }
    // The history keeps the text as typed and only the searched copy changes: a,b is stored as a,b
    // and searched as a b.
    QString text = m_combo->currentText();
    if (m_config.commasToBlanks) {
        text.replace(QLatin1Char(','), QLatin1Char(' '));
        text.replace(QChar(0xFF0C), QLatin1Char(' ')); // full-width comma
    }
    Search(text);
    // A success resets the flag, and a failure that was already reported stays silent. Two
    // failures in a row warn once; a success in between makes the next failure warn again.
    if (unsaved.isEmpty() || s_unsavedSaid) {
        s_unsavedSaid = !unsaved.isEmpty();
        return;
    }
    s_unsavedSaid = true;
    SkinMessage::MessageDlg(unsaved + QStringLiteral("\n检索照常进行，但检索历史只保留到本程序关闭。"
                                                     "请检查资料文件夹的权限和磁盘空间。"),
                            SkinMessage::Warning);
}

void TSearchBoxFrame::CombKeyPress(QChar key)
{
    // Any other key is ignored. click() emits clicked, which runs BtnSearchClick.
    if (key == QLatin1Char('\r'))
        BtnSearch->click();
}

bool TSearchBoxFrame::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_combo || watched == m_combo->lineEdit()) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Both the main Return key and the keypad Enter key are caught, and returning true stops
        // the combo box from acting on them.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CombKeyPress(QLatin1Char('\r'));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
