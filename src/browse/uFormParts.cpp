#include "uFormParts.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace uFormParts {

QWidget *SpacerPanel(QWidget *parent, const char *name, int width, int height)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    if (width)
        w->setFixedWidth(width);
    if (height)
        w->setFixedHeight(height);
    return w;
}

QHBoxLayout *SpacedRow(QWidget *form, int top, int bottom)
{
    auto *outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(SpacerPanel(form, "bsSkinPanel6", 0, top));
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    outer->addLayout(row, 1);
    outer->addWidget(SpacerPanel(form, "bsSkinPanel1", 0, bottom));
    return row;
}

RollPanel *SidePanel(QWidget *parent, const QString &caption, const char *name, int width, QWidget *content)
{
    auto *panel = new RollPanel(caption, parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetRollKind(RollPanel::Sideways);
    panel->setFixedWidth(width);
    panel->SetContent(content);
    return panel;
}

void FollowActivation(const QWidget *form, const QEvent *event, const std::function<void()> &activate,
                      const std::function<void()> &deactivate)
{
    if (event->type() != QEvent::ActivationChange)
        return;
    if (form->isActiveWindow())
        activate();
    else
        deactivate();
}

} // namespace uFormParts
