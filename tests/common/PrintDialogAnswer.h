#pragma once
// Answers the next Qt print dialog as a user does: reads what it proposes,
// types the file's name, sets the copies and presses its print button; the
// question that comes up over it for a file that exists gets `replace`, and
// after a No the dialog is cancelled.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <memory>
#include <optional>

struct PrintDialogAnswer
{
    QString file;          // empty: cancel the dialog
    int copies = 1;
    bool replace = true;
    bool pickFile = false; // choose the dialog's PDF file over an installed printer
    QString printer;       // or choose this installed printer
    // A paper (and orientation) chosen under 属性 before printing, as a user
    // turns to another paper there; none: the paper the dialog opened on.
    std::optional<QPageSize> paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    bool asked = false;
    QString proposed;      // the file the dialog offered
    QPrinter::OutputFormat format = QPrinter::NativeFormat; // the printer's as it opened
    QString docName;
    bool onFile = false;   // it opened on its PDF file rather than a printer
    QStringList questions; // boxes over the dialog

    PrintDialogAnswer() = default;
    PrintDialogAnswer(const PrintDialogAnswer &) = delete;
    PrintDialogAnswer &operator=(const PrintDialogAnswer &) = delete;

    // Watches from now on, for as long as it lives.
    void arm()
    {
        m_timer = std::make_unique<QTimer>();
        QTimer *timer = m_timer.get();
        QObject::connect(timer, &QTimer::timeout, [this, timer] {
            QPointer<QPrintDialog> *dialog = &m_dialog;
            if (asked && (!*dialog || !(*dialog)->isVisible())) {
                timer->stop(); // its dialog is done: the next is another's
                return;
            }
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                questions << box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                if (!replace && *dialog)
                    QTimer::singleShot(0, dialog->data(), &QDialog::reject);
                return;
            }
            if (modal && modal->inherits("QPrintPropertiesDialog")) {
                choosePaper(modal);
                return;
            }
            auto *d = qobject_cast<QPrintDialog *>(modal);
            if (d && d == *dialog && m_paperChosen && !m_printed)
                print(d);
            if (!d || d == *dialog)
                return;
            *dialog = d;
            asked = true;
            format = d->printer()->outputFormat();
            docName = d->printer()->docName();
            auto *printers = d->findChild<QComboBox *>(QStringLiteral("printers"));
            onFile = printers && printers->currentIndex() == printers->count() - 1;
            if (pickFile && printers)
                printers->setCurrentIndex(printers->count() - 1);
            if (!printer.isEmpty() && printers && printers->findText(printer) >= 0)
                printers->setCurrentIndex(printers->findText(printer));
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("filename"));
            proposed = name ? name->text() : QString();
            if (file.isEmpty()) {
                d->reject();
                timer->stop();
                return;
            }
            if (paper) {
                // 属性 first, for the printer or file now chosen; printed once it closes.
                QTimer::singleShot(0, d->findChild<QPushButton *>(QStringLiteral("properties")), &QAbstractButton::click);
                return;
            }
            print(d);
        });
        timer->start(20);
    }

private:
    void print(QPrintDialog *d)
    {
        m_printed = true;
        if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("filename")))
            name->setText(file);
        if (auto *count = d->findChild<QSpinBox *>(QStringLiteral("copies")))
            count->setValue(copies);
        // Clicked from the loop, not from here: the question over the
        // dialog comes from inside the click, and this timer must go on.
        QTimer::singleShot(0, d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), &QAbstractButton::click);
    }
    void choosePaper(QWidget *properties)
    {
        if (m_paperChosen)
            return;
        m_paperChosen = true;
        if (auto *sizes = properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))) {
            for (int i = 0; i < sizes->count(); ++i)
                if (sizes->itemData(i).value<QPageSize>().id() == paper->id())
                    sizes->setCurrentIndex(i);
        }
        const char *turn = orientation == QPageLayout::Landscape ? "landscape" : "portrait";
        if (auto *radio = properties->findChild<QRadioButton *>(QLatin1String(turn)))
            radio->click();
        QTimer::singleShot(0, properties->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                           &QAbstractButton::click);
    }

    bool m_paperChosen = false;
    bool m_printed = false;
    std::unique_ptr<QTimer> m_timer;
    QPointer<QPrintDialog> m_dialog;
};
