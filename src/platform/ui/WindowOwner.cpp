#include "WindowOwner.h"
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <vector>

namespace {

QPointer<QWidget> &scoped()
{
    static QPointer<QWidget> window;
    return window;
}

// Most recent first; a handful is plenty to find one still shown.
std::vector<QPointer<QWidget>> &recent()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

// Input reaches the window: no modal window is up, or it is the modal window or
// a window inside it (the find dialog over a modal document).
bool reachable(const QWidget *window, const QWidget *modal)
{
    for (const QWidget *w = window; w; w = w->parentWidget())
        if (!modal || w == modal)
            return true;
    return false;
}

// A candidate owner for `shown`: never `shown` itself nor a window that belongs
// to it, which would make the owners run in a circle.
bool fits(const QWidget *candidate, const QWidget *shown, const QWidget *modal)
{
    if (!candidate || !candidate->isVisible() || !WindowOwner::Ownable(candidate))
        return false;
    const QWidget *window = candidate->window();
    return reachable(window, modal) && !(shown && WindowOwner::OwnedBy(window, shown));
}

} // namespace

bool WindowOwner::Ownable(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && type != Qt::SplashScreen;
}

bool WindowOwner::OwnedBy(const QWidget *window, const QWidget *owner)
{
    if (!window || !owner)
        return false;
    if (window == owner)
        return true;
    const QWindow *target = owner->windowHandle();
    if (!target)
        return false;
    // Bounded: a circle made elsewhere must not hang the question.
    int depth = 0;
    for (const QWindow *w = window->windowHandle(); w && depth < 64; w = w->transientParent(), ++depth)
        if (w == target)
            return true;
    return false;
}

QWidget *WindowOwner::For(const QWidget *shown)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == shown)
        modal = nullptr;
    if (fits(scoped(), shown, modal))
        return scoped()->window();
    for (const QPointer<QWidget> &w : recent())
        if (fits(w, shown, modal))
            return w->window();
    if (QWidget *active = QApplication::activeWindow(); fits(active, shown, modal))
        return active->window();
    return fits(modal, shown, nullptr) ? modal : nullptr;
}

void WindowOwner::NoteActing(QWidget *window)
{
    if (!window || !window->isWindow() || !Ownable(window))
        return;
    auto &list = recent();
    std::erase_if(list, [window](const QPointer<QWidget> &w) { return !w || w == window; });
    list.insert(list.begin(), window);
    if (list.size() > 16)
        list.pop_back();
}

QWidget *WindowOwner::ActingLast()
{
    for (const QPointer<QWidget> &w : recent())
        if (w)
            return w;
    return nullptr;
}

QWidget *WindowOwner::InSight(QWidget *window)
{
    for (const QPointer<QWidget> &w : recent())
        if (w && w != window && w->isVisible() && !w->isMinimized() && OwnedBy(w, window))
            return w;
    return window;
}

WindowOwner::Scope::Scope(QWidget *window) : m_previous(scoped())
{
    scoped() = window ? window->window() : nullptr;
}

WindowOwner::Scope::~Scope()
{
    scoped() = m_previous;
}
