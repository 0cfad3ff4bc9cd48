/*
 * Plays and stops the decoration bands with the window's activation. changeEvent passes each
 * activation change to the shared follower, which calls FormActivate or FormDeactivate for both
 * bands.
 */
#include "BandedForm.h"
#include "uFormParts.h"

TBandedForm::TBandedForm(const QString &bandStem, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_bandStem(bandStem)
{
}

void TBandedForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    uFormParts::FollowActivation(this, event, [this] { FormActivate(); }, [this] { FormDeactivate(); });
}

void TBandedForm::FormActivate()
{
    uFormParts::PlayBands(FlashFrame1, FlashFrame2, m_bandStem);
}

void TBandedForm::FormDeactivate()
{
    uFormParts::StopBands(FlashFrame1, FlashFrame2);
}
