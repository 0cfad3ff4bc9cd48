/*
 * Builds and runs the print settings dialog: two memos for the budget book's title and note, four
 * material class boxes, and buttons that end the dialog with 1 or 2. Settings are written to the
 * database while the user works rather than on a confirm. Each box writes on its click, and each
 * memo writes when it loses focus and again in done, so every way of closing keeps the typed text.
 * A show made by the program loads the controls through TBudgetBook::ReadSettings and writes the
 * four flags back. ShowThenPrint runs the dialog modally and calls the print callback only on
 * result 1.
 */
#include "KhYsPrintSetupForm.h"
#include "BudgetBook.h"
#include "ChargeRateForm.h"
#include "PrintSettings.h"
#include <QCheckBox>
#include <QEvent>
#include <QShowEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TKhYsPrintSetupForm::TKhYsPrintSetupForm(const Database &db, QWidget *owner) : QDialog(owner), m_db(db)
{
    setObjectName(QStringLiteral("KhYsPrintSetupForm"));
    setWindowTitle(QStringLiteral("打印设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(418, 272);

    // Builds one captioned memo group and hands the memo back through the reference. Each memo
    // gets this dialog as its event filter, which is how eventFilter sees it lose focus and saves
    // its text.
    auto memoGroup = [this](const QString &caption, const char *name, QPlainTextEdit *&memo) {
        auto *group = new QGroupBox(caption, this);
        memo = new QPlainTextEdit(group);
        memo->setObjectName(QLatin1String(name));
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->installEventFilter(this);
        auto *l = new QVBoxLayout(group);
        l->setContentsMargins(6, 4, 6, 6);
        l->addWidget(memo);
        return group;
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);
    // Stretch factors 2 and 3 share the spare height, so the note gets three fifths and the title
    // two fifths.
    layout->addWidget(memoGroup(QStringLiteral("预算书标题"), "MemoTitle", MemoTitle), 2);
    layout->addWidget(memoGroup(QStringLiteral("预算书说明"), "MemoNote", MemoNote), 3);
    // The title is held to its column's width as it is typed.
    connect(MemoTitle, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = MemoTitle->toPlainText();
        if (text.size() > TPrintSettings::kTitleLength) {
            // The blocker stops setPlainText from firing textChanged back into this lambda. The
            // cursor is moved to the end because replacing the text moves it to the start. If
            // kTitleLength were 10, pasting 14 characters would leave the first 10.
            QSignalBlocker block(MemoTitle);
            MemoTitle->setPlainText(text.left(TPrintSettings::kTitleLength));
            MemoTitle->moveCursor(QTextCursor::End);
        }
    });

    auto *classes = new QGroupBox(QStringLiteral("材料打印类别"), this);
    auto *row = new QHBoxLayout(classes);
    row->setContentsMargins(10, 2, 10, 4);
    // Each box writes its setting on clicked, which a user click emits but setChecked does not, so
    // FormShow writes the flags itself.
    auto check = [&](const QString &caption, const char *name, TPrintSettings::Setting setting) {
        auto *box = new QCheckBox(caption, classes);
        box->setObjectName(QLatin1String(name));
        row->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, box, setting] { TPrintSettings::WriteFlag(m_db, setting, box->isChecked()); });
        return box;
    };
    CkbZyZc = check(QStringLiteral("★  材"), "CkbZyZc", TPrintSettings::KeyMainMaterial);
    CkbZc = check(QStringLiteral("主  材"), "CkbZc", TPrintSettings::MainMaterial);
    CkbFc = check(QStringLiteral("辅  材"), "CkbFc", TPrintSettings::AuxiliaryMaterial);
    CkbRg = check(QStringLiteral("人  工"), "CkbRg", TPrintSettings::Labour);
    layout->addWidget(classes);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(90);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    bsSkinButton1 = button(QStringLiteral("工程收费项目"), "bsSkinButton1");
    bsSkinButton2 = button(QStringLiteral("打  印"), "bsSkinButton2");
    bsSkinButton3 = button(QStringLiteral("退  出"), "bsSkinButton3");
    // Hidden, so the charge rate editor connected below opens only if something shows this button.
    bsSkinButton1->setVisible(false);
    bsSkinButton2->setDefault(true);
    layout->addLayout(buttons);
    connect(bsSkinButton1, &QPushButton::clicked, this, [this] {
        TChargeRateForm editor(m_db, this);
        editor.exec();
    });
    // Print ends with 1 and exit with 2; Esc rejects through done(0). Only 1 makes ShowThenPrint
    // print.
    connect(bsSkinButton2, &QPushButton::clicked, this, [this] { done(1); });
    connect(bsSkinButton3, &QPushButton::clicked, this, [this] { done(2); });
}

void TKhYsPrintSetupForm::ShowThenPrint(const Database &db, QWidget *owner, const std::function<void()> &print)
{
    // Owned by unique_ptr, so the dialog is deleted when this returns, also when print throws.
    auto dialog = std::make_unique<TKhYsPrintSetupForm>(db, owner);
    if (dialog->exec() == 1)
        print();
}

void TKhYsPrintSetupForm::FormShow()
{
    const TBudgetBook::Settings s = TBudgetBook::ReadSettings(m_db);
    MemoTitle->setPlainText(s.title);
    MemoNote->setPlainText(s.note);
    // Setting a box writes its flag, as a click does; on an empty table this
    // makes the settings row.
    const struct { QCheckBox *box; int value; TPrintSettings::Setting setting; } boxes[] = {
        {CkbZyZc, s.zyZc, TPrintSettings::KeyMainMaterial}, {CkbZc, s.zc, TPrintSettings::MainMaterial},
        {CkbFc, s.fc, TPrintSettings::AuxiliaryMaterial}, {CkbRg, s.rg, TPrintSettings::Labour}};
    for (const auto &b : boxes) {
        // Any value of zero or below leaves the box clear and writes the flag as false.
        b.box->setChecked(b.value > 0);
        TPrintSettings::WriteFlag(m_db, b.setting, b.value > 0);
    }
}

void TKhYsPrintSetupForm::MemoTitleExit()
{
    TPrintSettings::Write(m_db, TPrintSettings::Title, MemoTitle->toPlainText());
}

void TKhYsPrintSetupForm::MemoNoteExit()
{
    TPrintSettings::Write(m_db, TPrintSettings::Note, MemoNote->toPlainText());
}

void TKhYsPrintSetupForm::done(int result)
{
    // Closing by any way (buttons, Esc, the window's close) keeps the typed texts.
    MemoTitleExit();
    MemoNoteExit();
    QDialog::done(result);
}

void TKhYsPrintSetupForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimized. Only a show
    // made by the program, as exec does, reloads the controls and rewrites the flags.
    if (!event->spontaneous())
        FormShow();
    // Centred on the owner's top-level window after the base show, using the dialog's fixed size.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

bool TKhYsPrintSetupForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the two memos have this filter installed, so these are the only focus-outs that save.
    // Returning the base result still lets the memo handle the event.
    if (event->type() == QEvent::FocusOut) {
        if (watched == MemoTitle)
            MemoTitleExit();
        else if (watched == MemoNote)
            MemoNoteExit();
    }
    return QDialog::eventFilter(watched, event);
}
