#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

struct sqlite3;

// Opens the encrypted account database and keeps its one connection for the whole run.
//
// The file is encrypted as a whole (SQLCipher) with a 16-byte key: the pass phrase's UTF-8
// length as two big-endian bytes, then the 14 bytes of the phrase. The phrase is an
// installation setting, read when the database opens, first match wins:
//   1. the environment variable ORVELLE_DB_PASSPHRASE;
//   2. the QSettings key "database/passPhrase" of the application (user scope, then the
//      system-wide file, e.g. /etc/xdg/<organization>/<application>.conf);
//   3. DEFAULT_PASS_PHRASE.
// A phrase whose UTF-8 form is not 14 bytes cannot make the key and is ignored with a warning.
//
// A file that cannot be opened with the key (another phrase, a damaged file) is moved aside
// next to itself and a new, empty database is created, so start-up goes on and the user signs
// in by hand. Nothing here throws; failures come back as results and log lines, and no log
// line carries the phrase or the key.
class DatabaseHelper
{
public:
    static inline const QString DEFAULT_PASS_PHRASE = QStringLiteral("Quilt7#Marnova");
    static inline const QString PASS_PHRASE_SETTING = QStringLiteral("database/passPhrase");
    static constexpr const char *PASS_PHRASE_ENV = "ORVELLE_DB_PASSPHRASE";
    static constexpr int KEY_LENGTH = 16;
    static constexpr int PAGE_SIZE = 1024;

    enum class OpenResult {
        Opened,    // an existing database
        Created,   // a new file with its table
        Recreated, // the unreadable file was moved aside and a new one created
        Failed,    // no connection: the account store is unavailable for this run
    };

    // Opens or creates the database file and keeps the connection. A connection held from an
    // earlier call is closed first.
    static OpenResult openDatabase(const QString &file);
    // The same open on a thread of its own, so that the key derivation (tens of milliseconds by
    // design) runs while the window is built and painted. Whatever needs the connection before
    // the open has ended waits for it: sqlConnection() blocks, whenOpen() runs its work later.
    // May run before the application object exists. The same file, open or opening, is kept.
    static void openDatabaseInBackground(const QString &file);
    // Runs `work` on this thread once no open is under way: at once when none is, else when
    // the running one has ended (unless `context` is gone by then).
    static void whenOpen(QObject *context, std::function<void()> work);
    // The open connection shared by every statement, or null when none could be opened.
    static sqlite3 *sqlConnection();
    static bool isOpen() { return sqlConnection() != nullptr; }
    static void closeDatabase();

    // The application-storage folder (QStandardPaths::AppDataLocation) unless one was set.
    static QString storageDirectory();
    // Tests point the store at a folder of their own; an empty text restores the default.
    static void setStorageDirectory(const QString &directory);
    // The database file of that name in the storage folder.
    static QString databasePath(const QString &fileName);

    // Replaces the setting for the next open (tests); a null text restores the setting.
    static void setPassPhrase(const QString &phrase);
    // The 16-byte key for a phrase, or an empty array when its UTF-8 form is not 14 bytes.
    static QByteArray buildKey(const QString &phrase);

protected:
    // Runs the table statement on the open connection.
    static bool createDatabase();

private:
    static void settlePendingOpen();
    static void endPendingOpen();

    static QString PASSWORD;
};
