#pragma once

// The program's long-lived windows: created once, in order, then only shown and
// hidden; the main menu's commands and the windows' hooks are wired to them.
// The program and the tests that walk its windows build them the same way.
class TProgramWindows
{
public:
    // The main window (shown at once, so that a start-up message stands over
    // it) and the data module, which opens the database as it is created.
    static void CreateMenuAndData();
    // Every other window, then the wiring between them.
    static void CreateOthers();
    // Newest first, the data module last.
    static void Destroy();
};
