#pragma once
#include <QtGlobal>
#include <optional>

// When the user last gave input, as the X server counts it (the IDLETIME
// counter of its SYNC extension): keys, clicks and pointer moves wherever they
// went, those the window manager takes for itself (Alt+Tab) and those on other
// programs (a taskbar) included, which the program never sees.
class X11InputClock
{
public:
    struct Reading
    {
        qint64 now;       // the X server's clock, in milliseconds
        qint64 lastInput; // the user's last input on that clock
    };

    // Empty without X or without the extension.
    static std::optional<Reading> Read();
};
