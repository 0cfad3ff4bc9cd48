#pragma once
#include "FlashFrame.h"
#include "FlashPlayer.h"
#include "TransitionPicture.h"
#include <QTest>
#include <QWidget>

// Waits until a window has settled for a screenshot: every picture transition
// in it has ended and, while the window is active (the only time they play),
// every decoration panel with movies shows a frame. False when the limit passed.
inline bool WindowSettled(QWidget &w, int limitMs = 10000)
{
    return QTest::qWaitFor(
        [&w] {
            for (const TransitionPicture *p : w.findChildren<TransitionPicture *>())
                if (p->Busy())
                    return false;
            if (w.isActiveWindow())
                for (const TFlashFrame *f : w.findChildren<TFlashFrame *>())
                    if (!f->MovieList().isEmpty() && f->Player()->FrameNum() < 0)
                        return false;
            return true;
        },
        limitMs);
}
