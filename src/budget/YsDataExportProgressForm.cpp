/*
 * A small tool window with one label and a progress bar, shown during long operations. A Session
 * sets the caption, text and maximum, resets the position, centres and shows the window, and
 * processes events once; its destructor closes the window again. While the work runs, SetValue and
 * StepIt skip updates that would not change what is drawn. SetInfo repaints the label itself,
 * since no event loop runs to do it.
 */
#include "YsDataExportProgressForm.h"
#include "MainForm.h"
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TYsDataExportProgressForm *YsDataExportProgressForm = nullptr;

TYsDataExportProgressForm::TYsDataExportProgressForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("YsDataExportProgressForm"));
    setWindowTitle(QStringLiteral("预算拷贝"));
    setFixedSize(321, 60);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    LblInfo = new QLabel(this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setFixedHeight(23);
    LblInfo->setAlignment(Qt::AlignCenter);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setFixedHeight(28);
    // The range is 0 to 100 until SetMaxValue sets the maximum.
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);
    layout->addWidget(LblInfo);
    layout->addWidget(Gauge1);
    layout->addStretch(1);
}

void TYsDataExportProgressForm::SetInfo(const QString &text)
{
    LblInfo->setText(text);
    if (LblInfo->isVisible())
        LblInfo->repaint();
}

void TYsDataExportProgressForm::SetMaxValue(int n)
{
    // A negative maximum is clamped to 0.
    Gauge1->setMaximum(std::max(n, 0));
}

void TYsDataExportProgressForm::SetValue(int n)
{
    Position = n;
    // Each QProgressBar::setValue works out its style and text, which costs
    // more than a row of a long step: the bar moves only when what it shows
    // (its filled pixels, or an end) changes.
    const int now = Gauge1->value();
    // Example with a 300-pixel-wide bar and maximum 3000: values 1 to 9 all fill 0 pixels and are
    // skipped, so the bar first moves at 10, which fills 1 pixel. Values at or beyond either end
    // are always taken.
    if (n != now && (n <= Gauge1->minimum() || n >= Gauge1->maximum() || shownWidth(n) != shownWidth(now)))
        Gauge1->setValue(n);
}

int TYsDataExportProgressForm::shownWidth(int value) const
{
    const qint64 span = qint64(Gauge1->maximum()) - Gauge1->minimum();
    if (span <= 0)
        return 0;
    // The product of value and width is computed in 64 bits, so it cannot overflow for large
    // maxima.
    return int((qint64(value) - Gauge1->minimum()) * Gauge1->width() / span);
}

void TYsDataExportProgressForm::StepIt()
{
    // setValue would repaint at once for every visible change.
    Gauge1->setUpdatesEnabled(false);
    Gauge1->setValue(Gauge1->value() + 1);
    Gauge1->setUpdatesEnabled(true);
    // A timer that was never started draws at once. ShowCentred starts the timer, so the first
    // step after showing also waits kStepPaintMs.
    if (Gauge1->isVisible() && (!m_drawn.isValid() || m_drawn.elapsed() >= kStepPaintMs)) {
        Gauge1->repaint();
        m_drawn.start();
    }
}

void TYsDataExportProgressForm::ShowCentred()
{
    QRect over = MainForm && MainForm->isVisible() ? MainForm->frameGeometry()
                                                    : (screen() ? screen()->availableGeometry() : QRect());
    if (over.isValid())
        move(over.center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    m_drawn.start();
}

TYsDataExportProgressForm::Session::Session(TYsDataExportProgressForm *form, const QString &caption,
                                            const QString &info, int maximum)
    : m_form(form)
{
    // A null form makes the session do nothing; the destructor and StepIt check for it as well.
    if (!m_form)
        return;
    m_form->setWindowTitle(caption);
    m_form->SetInfo(info);
    m_form->SetMaxValue(maximum);
    // The value is set to 0 after the maximum, so the bar starts empty within the new range.
    m_form->SetValue(0);
    m_form->ShowCentred();
    // Once before the work; none while it runs.
    QApplication::processEvents();
}

TYsDataExportProgressForm::Session::~Session()
{
    if (m_form)
        m_form->close();
}

void TYsDataExportProgressForm::Session::StepIt()
{
    if (m_form)
        m_form->StepIt();
}
