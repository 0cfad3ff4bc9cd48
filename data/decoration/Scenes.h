#pragma once
#include <QColor>
#include <QSizeF>

class QPainter;

// Colours of one decoration: the wall or sky from top to bottom, then three
// accents the scene uses as it likes.
struct Theme
{
    QColor top, bottom, a, b, c;
};

// A scene draws one frame at loop phase t in [0, 1); every motion is periodic
// in t, so the last frame runs on into the first.
using Scene = void (*)(QPainter &p, QSizeF size, double t, const Theme &theme);

namespace scenes {
void leaves(QPainter &p, QSizeF size, double t, const Theme &theme);
void motes(QPainter &p, QSizeF size, double t, const Theme &theme);
void window(QPainter &p, QSizeF size, double t, const Theme &theme);
void tiles(QPainter &p, QSizeF size, double t, const Theme &theme);
void roller(QPainter &p, QSizeF size, double t, const Theme &theme);
void houses(QPainter &p, QSizeF size, double t, const Theme &theme);
void lamp(QPainter &p, QSizeF size, double t, const Theme &theme);
void plant(QPainter &p, QSizeF size, double t, const Theme &theme);
} // namespace scenes
