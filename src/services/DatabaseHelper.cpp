#include "services/DatabaseHelper.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcDatabaseHelper, "clients.mobile.common.dao.DatabaseHelper", QtCriticalMsg)

QString DatabaseHelper::PASSWORD;

namespace {

sqlite3 *g_connection = nullptr;
QString g_storageDirectory;
QString g_passPhraseOverride; // null: read the setting

const char *const CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS account ( "
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "centralServer VARCHAR(100) NOT NULL, "
    "marvoss VARCHAR(50) NOT NULL, "
    "username VARCHAR(50) NOT NULL, "
    "password VARCHAR(50) NOT NULL,"
    "lastLogin DATETIME )";

// Files SQLite keeps beside the database; they belong to whichever file they sit next to.
const char *const COMPANION_SUFFIXES[] = {"-journal", "-wal", "-shm"};

QString readPassPhraseSetting()
{
    if (!g_passPhraseOverride.isNull())
        return g_passPhraseOverride;
    if (qEnvironmentVariableIsSet(DatabaseHelper::PASS_PHRASE_ENV))
        return qEnvironmentVariable(DatabaseHelper::PASS_PHRASE_ENV);
    const QSettings settings;
    const QVariant value = settings.value(DatabaseHelper::PASS_PHRASE_SETTING);
    if (value.isValid())
        return value.toString();
    return DatabaseHelper::DEFAULT_PASS_PHRASE;
}

bool exec(sqlite3 *db, const char *sql, QString *error)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// 1 when the table exists, 0 when not, -1 when the schema cannot be read (wrong key, damage).
int accountTableExists(sqlite3 *db, QString *error)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='account'", -1,
                                &stmt, nullptr);
    int result = -1;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            result = sqlite3_column_int(stmt, 0) > 0 ? 1 : 0;
    }
    if (result < 0 && error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return result;
}

// Opens the file with the key and reads its schema, which is where a wrong key or a damaged
// file shows. Sets *isNew when the file has no table yet (a new file, or one left empty by an
// interrupted first start).
sqlite3 *openKeyed(const QString &file, QByteArray key, bool *isNew, QString *error)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(file);
    int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // The key begins with a zero byte: it goes with its length, never as a C string.
    rc = sqlite3_key(db, key.constData(), int(key.size()));
    key.fill('\0');
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    // Fixed rather than left to the library default, which differs between SQLCipher releases.
    if (!exec(db, "PRAGMA cipher_page_size = 1024", error)) {
        sqlite3_close(db);
        return nullptr;
    }
    const int exists = accountTableExists(db, error);
    if (exists < 0) {
        sqlite3_close(db);
        return nullptr;
    }
    *isNew = exists == 0;
    if (*isNew && (!exec(db, "PRAGMA page_size = 1024", error) || !exec(db, "PRAGMA auto_vacuum = NONE", error))) {
        sqlite3_close(db);
        return nullptr;
    }
    if (sqlite3_db_readonly(db, "main") == 1)
        qCWarning(lcDatabaseHelper) << "account database is read-only:" << file;
    return db;
}

// Moves the file and its companions aside under one time-stamped name; false when the file
// stays where it is.
bool moveAside(const QString &file, QString *aside)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = file + QStringLiteral(".unreadable-") + stamp;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = file + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(file, target))
        return false;
    for (const char *suffix : COMPANION_SUFFIXES) {
        const QString companion = file + QLatin1String(suffix);
        if (QFileInfo::exists(companion) && !QFile::rename(companion, target + QLatin1String(suffix)))
            QFile::remove(companion);
    }
    *aside = target;
    return true;
}

} // namespace

DatabaseHelper::OpenResult DatabaseHelper::openDatabase(const QString &file)
{
    closeDatabase();

    PASSWORD = readPassPhraseSetting();
    QByteArray key = buildKey(PASSWORD);
    if (key.isEmpty()) {
        qCWarning(lcDatabaseHelper) << "pass phrase setting is not 14 UTF-8 bytes long; using the default";
        PASSWORD = DEFAULT_PASS_PHRASE;
        key = buildKey(PASSWORD);
    }

    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        qCWarning(lcDatabaseHelper) << "cannot create the folder of the account database:" << info.absolutePath();

    bool isNew = false;
    QString error;
    sqlite3 *db = openKeyed(file, key, &isNew, &error);
    OpenResult result = isNew ? OpenResult::Created : OpenResult::Opened;
    if (!db && info.exists()) {
        QString aside;
        if (moveAside(file, &aside)) {
            qCWarning(lcDatabaseHelper).nospace() << "account database " << file << " could not be opened (" << error
                                                  << "); moved to " << aside << ", creating a new one";
            db = openKeyed(file, key, &isNew, &error);
            result = OpenResult::Recreated;
        } else {
            qCWarning(lcDatabaseHelper) << "account database" << file << "could not be opened (" << error
                                        << ") nor moved aside";
        }
    }
    key.fill('\0');
    if (!db) {
        qCWarning(lcDatabaseHelper) << "account database unavailable:" << file << error;
        return OpenResult::Failed;
    }

    g_connection = db;
    if (isNew && !createDatabase()) {
        closeDatabase();
        return OpenResult::Failed;
    }
    qCDebug(lcDatabaseHelper) << "account database open:" << file << (isNew ? "(new)" : "");
    return result;
}

sqlite3 *DatabaseHelper::sqlConnection()
{
    return g_connection;
}

void DatabaseHelper::closeDatabase()
{
    if (g_connection) {
        sqlite3_close_v2(g_connection);
        g_connection = nullptr;
    }
}

bool DatabaseHelper::createDatabase()
{
    QString error;
    if (!g_connection || !exec(g_connection, CREATE_TABLE_SQL, &error)) {
        qCWarning(lcDatabaseHelper) << "cannot create the account table:" << error;
        return false;
    }
    return true;
}

QString DatabaseHelper::storageDirectory()
{
    if (!g_storageDirectory.isEmpty())
        return g_storageDirectory;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void DatabaseHelper::setStorageDirectory(const QString &directory)
{
    g_storageDirectory = directory;
}

QString DatabaseHelper::databasePath(const QString &fileName)
{
    return QDir(storageDirectory()).filePath(fileName);
}

void DatabaseHelper::setPassPhrase(const QString &phrase)
{
    g_passPhraseOverride = phrase;
}

QByteArray DatabaseHelper::buildKey(const QString &phrase)
{
    const QByteArray utf8 = phrase.toUtf8();
    if (utf8.size() != KEY_LENGTH - 2)
        return {};
    QByteArray key;
    key.reserve(KEY_LENGTH);
    key.append(char((utf8.size() >> 8) & 0xff));
    key.append(char(utf8.size() & 0xff));
    key.append(utf8);
    return key;
}
