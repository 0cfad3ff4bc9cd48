/*
 * Builds the find box in code: a line edit, a match-case box, a default find-next button and a
 * close button, laid out on a grid. The preview reads text() and matchCase() when findNext is
 * emitted.
 */
#include "RmFindDialog.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TRmFindDialog::TRmFindDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("查找"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("EdtFind"));
    m_text->setMaxLength(100);
    m_case = new QCheckBox(QStringLiteral("区分大小写"), this);
    m_case->setObjectName(QStringLiteral("CkbMatchCase"));
    auto *next = new QPushButton(QStringLiteral("查找下一个"), this);
    next->setObjectName(QStringLiteral("BtnFindNext"));
    // Pressing Enter in the text field presses this button.
    next->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("查找内容："), this), 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(next, 0, 2);
    grid->addWidget(m_case, 1, 1);
    grid->addWidget(close, 1, 2);
    connect(next, &QPushButton::clicked, this, [this] {
        // An empty text emits nothing, so the preview is never asked to find an empty string.
        if (!m_text->text().isEmpty())
            emit findNext();
    });
    // Hiding keeps the dialog and its text for the next time it is shown.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    setFixedWidth(380);
}

QString TRmFindDialog::text() const
{
    return m_text->text();
}

bool TRmFindDialog::matchCase() const
{
    return m_case->isChecked();
}
