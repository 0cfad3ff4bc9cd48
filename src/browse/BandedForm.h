#pragma once
#include <QWidget>

class TFlashFrame;

// A library window with decoration bands above and below: they play movies of
// their folders (stem + "1/", stem + "2/") while the window is active and
// stop when it is not.
class TBandedForm : public QWidget
{
    Q_OBJECT
public:
    TFlashFrame *FlashFrame1 = nullptr;
    TFlashFrame *FlashFrame2 = nullptr;

protected:
    TBandedForm(const QString &bandStem, QWidget *parent, Qt::WindowFlags flags);
    void changeEvent(QEvent *event) override;
    virtual void FormActivate();
    virtual void FormDeactivate();

private:
    QString m_bandStem;
};
