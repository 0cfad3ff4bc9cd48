#pragma once
#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

// "预算拷贝": the small stay-on-top window every long budget operation shows
// while it works, with a label for the step and a gauge. Created once; shown
// only while an operation runs, never closed by the user (no close button).
class TYsDataExportProgressForm : public QWidget
{
    Q_OBJECT
public:
    explicit TYsDataExportProgressForm(QWidget *parent = nullptr);

    // The label shows the text at once, although no events are processed
    // while the work runs.
    void SetInfo(const QString &text);
    void SetMaxValue(int n);
    // Position := n and the gauge shows n: it takes the value when that moves
    // its fill by a pixel or reaches an end, and keeps its own otherwise.
    void SetValue(int n);
    // The gauge moves on by one; Position stays. The bar is drawn again at
    // most every kStepPaintMs: each drawing flushes the window, which would
    // cost more than the row a step stands for.
    void StepIt();
    static constexpr int kStepPaintMs = 40;
    int Position = 0;

    // Shows the window centred over the main window.
    void ShowCentred();

    QLabel *LblInfo = nullptr;
    QProgressBar *Gauge1 = nullptr;

    // One run of a long operation: caption, text, maximum and position 0, the
    // window shown and pending events processed once; closed again however
    // the scope ends. A null form makes every call do nothing.
    class Session
    {
    public:
        Session(TYsDataExportProgressForm *form, const QString &caption, const QString &info, int maximum);
        ~Session();
        Session(const Session &) = delete;
        Session &operator=(const Session &) = delete;
        void StepIt();

    private:
        TYsDataExportProgressForm *m_form;
    };

private:
    // How many pixels of the bar a value fills.
    int shownWidth(int value) const;

    QElapsedTimer m_drawn; // since the gauge was last drawn
};

extern TYsDataExportProgressForm *YsDataExportProgressForm;
