/*
 * Builds the find dialog and keeps it usable wherever its viewer lives. Attach records the viewer
 * and, when the viewer's window is modal, makes the dialog a child window of that window and
 * filters its events. eventFilter and leaveHost undo this when that window hides. Each press of
 * the search button makes one SearchText call on the viewer, with a message box when it returns
 * false. m_host holds the window now hosting the dialog, and m_placed records whether the dialog
 * has been positioned once.
 */
#include "SearchTextForm.h"
#include "RichView.h"
#include "SkinMessage.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSearchTextForm *SearchTextForm = nullptr;

namespace {
// These flags are passed again to every setParent call, because setParent replaces the window
// flags. That keeps the dialog a window on top with its close button.
const Qt::WindowFlags kFlags = Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                               | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
}

TSearchTextForm::TSearchTextForm(QWidget *parent) : QDialog(parent, kFlags)
{
    setObjectName(QStringLiteral("SearchTextForm"));
    setWindowTitle(QStringLiteral("查找"));
    setModal(false);

    auto *label = new QLabel(QStringLiteral("查找内容："), this);
    EdtSearchText = new QLineEdit(this);
    EdtSearchText->setObjectName(QStringLiteral("EdtSearchText"));
    EdtSearchText->setFixedWidth(174);
    CkbWholeWord = new QCheckBox(QStringLiteral("全字匹配"), this);
    CkbWholeWord->setObjectName(QStringLiteral("CkbWholeWord"));
    CkbMatchCase = new QCheckBox(QStringLiteral("区分大小写"), this);
    CkbMatchCase->setObjectName(QStringLiteral("CkbMatchCase"));

    auto *direction = new QGroupBox(QStringLiteral("方向"), this);
    direction->setObjectName(QStringLiteral("GbDirection"));
    direction->setStyleSheet(QStringLiteral("QGroupBox::title { color: #0000ff; }"));
    RbUp = new QRadioButton(QStringLiteral("向上"), direction);
    RbUp->setObjectName(QStringLiteral("RbUp"));
    RbDown = new QRadioButton(QStringLiteral("向下"), direction);
    RbDown->setObjectName(QStringLiteral("RbDown"));
    // Up starts checked, so a first search with nothing selected runs upward from the end of the
    // document.
    RbUp->setChecked(true);
    auto *group = new QButtonGroup(direction);
    group->addButton(RbUp);
    group->addButton(RbDown);
    auto *dirLayout = new QHBoxLayout(direction);
    dirLayout->setContentsMargins(10, 4, 10, 4);
    dirLayout->addWidget(RbUp);
    dirLayout->addWidget(RbDown);

    bsSkinButton1 = new QPushButton(QStringLiteral("查找下一个"), this);
    bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
    // As the default button it also runs a search when Enter is pressed in the text field.
    bsSkinButton1->setDefault(true);
    bsSkinButton2 = new QPushButton(QStringLiteral("取消"), this);
    bsSkinButton2->setObjectName(QStringLiteral("bsSkinButton2"));
    connect(bsSkinButton1, &QPushButton::clicked, this, &TSearchTextForm::bsSkinButton1Click);
    connect(bsSkinButton2, &QPushButton::clicked, this, &TSearchTextForm::bsSkinButton2Click);

    auto *textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(EdtSearchText);
    textRow->addStretch();
    auto *checks = new QVBoxLayout;
    checks->addWidget(CkbWholeWord);
    checks->addWidget(CkbMatchCase);
    auto *options = new QHBoxLayout;
    options->addLayout(checks);
    options->addWidget(direction);
    auto *left = new QVBoxLayout;
    left->addLayout(textRow);
    left->addLayout(options);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bsSkinButton1);
    buttons->addWidget(bsSkinButton2);
    buttons->addStretch();
    auto *all = new QHBoxLayout(this);
    all->setContentsMargins(10, 10, 10, 8);
    all->addLayout(left);
    all->addLayout(buttons);
    setFixedSize(372, 122);
}

void TSearchTextForm::Attach(TRichView *viewer)
{
    m_viewer = viewer;
    QWidget *window = viewer ? viewer->window() : nullptr;
    // Only a modal window needs the dialog inside it; elsewhere it stays apart.
    const bool modal = window && (window->isModal() || window->windowModality() != Qt::NonModal);
    // Attaching to a viewer in a non-modal window, or to none, takes the dialog out of any earlier
    // host so it becomes a top-level window again.
    if (window != m_host && !modal)
        leaveHost();
    // Nothing is done when the modal window already hosts the dialog. The check against this keeps
    // the dialog from being made a child of itself.
    if (modal && window != m_host && window != this) {
        leaveHost();
        // The position is read before reparenting and put back afterwards, once the dialog has
        // been placed, so it stays where it was.
        const bool keepPlace = m_placed;
        const QPoint at = pos();
        setParent(window, kFlags);
        m_host = window;
        window->installEventFilter(this);
        if (keepPlace)
            move(at);
    }
    if (!m_placed && window) {
        // First showing: over the middle of the main window (else the document's).
        QWidget *over = window;
        // The last visible top-level widget with that object name wins. Example: a 372x122 dialog
        // over a frame centred at (800,450) moves to (614,389).
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("MainForm") && w->isVisible())
                over = w;
        move(over->frameGeometry().center() - QPoint(width() / 2, height() / 2));
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

void TSearchTextForm::bsSkinButton1Click()
{
    if (!m_viewer)
        return; // its window is gone; nothing to search
    // The search goes downward only when Down is checked and Up is not.
    const bool down = !RbUp->isChecked() && RbDown->isChecked();
    // The box stands over this dialog, which stays on top of the document.
    SkinMessage::ActingWindow acting(this);
    // A false result covers both no match at all and no further match in the chosen direction;
    // both end in the same message.
    if (!m_viewer->SearchText(EdtSearchText->text(), CkbMatchCase->isChecked(), down, CkbWholeWord->isChecked()))
        SkinMessage::MessageDlg(QStringLiteral("文档搜索完毕！"), SkinMessage::Warning, SkinMessage::Ok);
}

void TSearchTextForm::bsSkinButton2Click()
{
    // Only the dialog hides; m_viewer and m_host stay, so a later search still goes to the same
    // viewer.
    hide();
}

bool TSearchTextForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only a Hide of the current host matters. The event is still passed on afterwards, so the
    // host sees it as usual.
    if (watched == m_host && event->type() == QEvent::Hide) {
        leaveHost();
        hide();
        // A viewer in a window that went away is not searched again.
        if (m_viewer && m_viewer->window() == watched)
            m_viewer = nullptr;
    }
    return QDialog::eventFilter(watched, event);
}

void TSearchTextForm::leaveHost()
{
    if (!m_host)
        return;
    // The filter is removed first, so later hides of the old window no longer reach this dialog.
    // The dialog then becomes a top-level window again at its old position.
    m_host->removeEventFilter(this);
    m_host = nullptr;
    const QPoint at = pos();
    setParent(nullptr, kFlags);
    move(at);
}
