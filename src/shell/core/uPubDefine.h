#pragma once
#include <QString>

// Program-wide values shared by every window.
namespace uPubDefine {

// Edition 0..2, set by the main menu's "banben" command.
extern int CurrentEdition;
// Customer the windows work on; below 0 means that no customer is chosen.
extern int CurrentKhID;
// Password of the main database: REZAVUVIR_DB_PASSWORD when set, else the value
// built at run time. Never logged or shown; cleared at exit.
extern QString DatabasePassword;
// Whether DatabasePassword came from REZAVUVIR_DB_PASSWORD (then the messages
// about the library name that setting, never its value).
extern bool DatabasePasswordFromSetting;

// Builds DatabasePassword (called once at start, before the database opens)
// and takes the setting out of the environment.
void BuildDatabasePassword();
// Overwrites and clears DatabasePassword.
void ClearDatabasePassword();
// The password the program builds when no setting overrides it.
QString BuiltInDatabasePassword();

// Read-only assets (Flash/, Picture/, Video/, the report template): beside the
// executable in a build tree, <prefix>/share/rezavuvir when installed, or
// REZAVUVIR_ASSET_DIR when set. Ends without a separator.
QString AssetDir();
// Writable files (the database, the search histories): REZAVUVIR_DATA_DIR when
// set, else the per-user data folder. Created on demand.
QString DataDir();
// The main database file in DataDir().
QString DatabaseFile();

} // namespace uPubDefine
