#pragma once
#include "Database.h"
#include "DbQuery.h"
#include "SkinMessage.h"
#include <QObject>

// The data module: the connection to the main database, the scratch query that
// nearly all SQL runs on, and the message box through which the program speaks.
class TDM : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    Database ACon;
    DbQuery AQryTemp{ACon};
    SkinMessage bsSkinMessage1;

    // Create handler: opens the database; the result is not needed to go on.
    void DataModuleCreate();
    // Opens "Rezavuvir.dat" of the data folder with DatabasePassword; on first
    // start the shipped library is copied there first. A failure (no file, a
    // wrong password, a file that is no library) is reported once in the error
    // box, naming the file, what is wrong and what to do.
    bool OpenDatabase();
    // The library installed with the program, copied on first start.
    static QString ShippedLibrary();
    // Points a connection at a file with a password (empty: a plain file).
    static void SetConnectionString(Database &connection, const QString &fileName, const QString &password);
    // Makes a new, empty database file; refuses one that exists (throws DbError).
    static void CreateDatabase(const QString &fileName, const QString &password);

    // The data module stands and its database is open: windows read nothing
    // otherwise (start-up already said why).
    static bool IsOpen();

    // The text shown when the database cannot be opened.
    static QString openFailureText(const QString &fileName, const QString &reason);

private:
    // First start: the shipped library is copied into the data folder. Returns
    // what to tell the user when that fails; an existing file is kept as it is.
    // `notice`: what was moved out of the way first, for the user.
    static QString copyShippedLibrary(const QString &target, QString &notice);
};

extern TDM *DM;
