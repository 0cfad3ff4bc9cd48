#pragma once
#include "WindowOwner.h"
#include <QString>
#include <QWidget>
#include <functional>

// The program's message box: a modal, skinned box with a text, the icon of its
// kind, a caption by kind and OK or Yes/No buttons. It is owned by the window
// the user acts in, centred over it, stands on top of it (a stay-on-top owner
// makes the box stay on top too) and takes the focus; with no window up it is
// centred on the screen. The box is as wide as its text, within bounds; longer
// lines wrap, paths at their separators.
class SkinMessage
{
public:
    enum Kind { Warning, Error, Information, Confirmation };
    enum Buttons { Ok, YesNo };
    // Results, as the callers compare them.
    static constexpr int mrOk = 1;
    static constexpr int mrYes = 6;
    static constexpr int mrNo = 7;

    struct Request
    {
        QString text;
        QString caption;
        Kind kind;
        Buttons buttons;
    };
    // When set, boxes go to this function instead of the screen (tests and
    // unattended runs); it returns the button to answer with.
    using Interceptor = std::function<int(const Request &)>;

    static int MessageDlg(const QString &text, Kind kind, Buttons buttons = Ok);
    // The system's plain box: the text and OK, under the program's title.
    static void ShowPlain(const QString &text);
    static QString captionFor(Kind kind);

    // While it lives, boxes stand over this window: an operation that runs
    // long or deep (a transfer with its progress window) names the window the
    // user acted in. Scopes nest.
    using ActingWindow = WindowOwner::Scope;

    static void setInterceptor(Interceptor interceptor);
    static bool intercepted();
    // The box itself, for callers that show it another way (tests drive it).
    static QWidget *createBox(const Request &request);
    // The window a box stands over: the one the user acted in (WindowOwner),
    // else the first one shown.
    static QWidget *owner();
    // The text with a break opportunity after every path separator.
    static QString breakablePaths(const QString &text);
    // Widest text line on a screen of the given width.
    static int maxTextWidth(int screenWidth);

private:
    static int show(const Request &request);
};
