#pragma once
#include <QString>
#include <functional>

class QWidget;

// The program's message box: a modal, skinned box over the program's window
// (centred on the screen when none is up) with a text, the icon of its kind, a
// caption by kind and OK or Yes/No buttons. The box is as wide as its text,
// within bounds; longer lines wrap, paths at their separators.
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

    static void setInterceptor(Interceptor interceptor);
    static bool intercepted();
    // The box itself, for callers that show it another way (tests drive it).
    static QWidget *createBox(const Request &request);
    // The window a box stands over: the modal or active window, else the
    // first one shown.
    static QWidget *owner();
    // The text with a break opportunity after every path separator.
    static QString breakablePaths(const QString &text);
    // Widest text line on a screen of the given width.
    static int maxTextWidth(int screenWidth);

private:
    static int show(const Request &request);
};
