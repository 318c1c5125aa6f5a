/*
 * Checks how DatabaseHelper builds its key, creates, opens and replaces the encrypted account
 * file, and opens it on another thread. The helper's state is static, so each test starts with
 * nothing open and cleanup undoes every setting a test may have made. Files are prepared and
 * inspected outside the helper, with plain file access or a separate SQLite connection, so that
 * its encryption is not judged by the helper alone. AccountDAO serves as the user of the open
 * store: if it can write and read an account, the connection and the table are there.
 */
#include "services/AccountDAO.h"
#include "services/DatabaseHelper.h"
#include "support/EventWait.h"

#include <sqlite3.h>

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Global because a Qt message handler is a plain function and cannot carry a pointer to the test.
QStringList g_log;

// Replaces Qt's own output while installed, so messages of every category end up in the list and
// not on the console.
void collectLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log << message;
}

// Gives empty bytes when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing also cuts an existing file to nothing first. The data is flushed and the
// file closed when the object goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Opens the file outside the helper with the given key (none: no key) and reads the accounts'
// user names; an empty optional when the file does not open as a database with that key.
std::optional<QStringList> readUsernames(const QString &path, const QByteArray &key)
{
    sqlite3 *db = nullptr;
    // Read-only, so a wrong path is not created and the inspected file stays as it is. SQLite may
    // hand out a handle even when the open fails, hence the close in that branch.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    // The key has to be set before the first statement touches the file. A wrong key is not
    // noticed here.
    if (!key.isEmpty())
        sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_stmt *stmt = nullptr;
    std::optional<QStringList> names;
    // Preparing reads the schema, so this is where a wrong or missing key comes to light and names
    // stays empty.
    if (sqlite3_prepare_v2(db, "SELECT username FROM account ORDER BY id", -1, &stmt, nullptr) == SQLITE_OK) {
        QStringList found;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            found << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        // Only a read that reached the end counts. An error half-way gives the empty optional
        // instead of a shortened list.
        if (rc == SQLITE_DONE)
            names = found;
    }
    // The statement goes before the connection, which SQLite would otherwise refuse to close.
    // Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return names;
}

// A database written under another pass phrase, with one account.
void writeDatabaseWithPhrase(const QString &path, const QString &phrase)
{
    // The phrase is read when the file is opened, so it has to be set first. It is taken back at
    // the end, or the test's own open would use it as well and find the file readable.
    DatabaseHelper::setPassPhrase(phrase);
    QCOMPARE(DatabaseHelper::openDatabase(path), DatabaseHelper::OpenResult::Created);
    QVERIFY(AccountDAO::insertAccount(AccountVO(-1, "https://portal/x", "box", "other", "pw")));
    DatabaseHelper::closeDatabase();
    DatabaseHelper::setPassPhrase(QString());
}

// A valid database that was never encrypted. The table and its row make SQLite write real pages; a
// connection that is merely opened and closed would leave an empty file.
void writePlainDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

class TestDatabaseHelper : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Only the path is prepared here. Whether a file exists, and what is in it, is up to each
    // test.
    QString m_file;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_file = m_dir->filePath("marvoss.db");
        g_log.clear();
    }
    // Runs after failed tests too, so a phrase, folder, environment variable or log handler cannot
    // leak into the next one. The close comes first, while the folder still exists.
    void cleanup()
    {
        DatabaseHelper::closeDatabase();
        DatabaseHelper::setPassPhrase(QString());
        DatabaseHelper::setStorageDirectory(QString());
        qunsetenv(DatabaseHelper::PASS_PHRASE_ENV);
        qInstallMessageHandler(nullptr);
        QLoggingCategory::setFilterRules(QString());
    }

    // The key is the phrase's length as two bytes, high byte first, then its UTF-8 bytes: 14 gives
    // 0x00 0x0e, and 2 + 14 makes 16.
    void keyIsLengthPrefixedPhrase()
    {
        const QByteArray key = DatabaseHelper::buildKey(DatabaseHelper::DEFAULT_PASS_PHRASE);
        QCOMPARE(key.size(), 16);
        QCOMPARE(key.at(0), '\0');
        QCOMPARE(key.at(1), '\x0e');
        QCOMPARE(key.mid(2), QByteArray("Quilt7#Marnova"));
    }

    // The limit counts UTF-8 bytes and not characters. An é takes two bytes, so 12 plain letters
    // and an é are 13 characters but 14 bytes, which fits, while 13 and an é are 15 bytes, which
    // does not.
    void keyNeedsFourteenUtf8Bytes_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("valid");
        QTest::newRow("13 bytes") << "Quilt7#Marnov" << false;
        QTest::newRow("15 bytes") << "Quilt7#Marnovaa" << false;
        QTest::newRow("13 characters, 14 bytes") << QString::fromUtf8("Quilt7#Marnoé") << true;
        QTest::newRow("14 characters, 15 bytes") << QString::fromUtf8("Quilt7#Marnové") << false;
        QTest::newRow("empty") << "" << false;
    }
    void keyNeedsFourteenUtf8Bytes()
    {
        QFETCH(QString, phrase);
        QFETCH(bool, valid);
        // A phrase of the wrong length gives an empty key rather than one that is cut or padded.
        QCOMPARE(DatabaseHelper::buildKey(phrase).size(), valid ? 16 : 0);
    }

    void storageFolderIsInjectable()
    {
        DatabaseHelper::setStorageDirectory(m_dir->path());
        QCOMPARE(DatabaseHelper::databasePath("marvoss.db"), m_file);
        // An empty folder takes the injected one back, and the path is again built from the
        // default location, whatever that is on the machine running the test.
        DatabaseHelper::setStorageDirectory(QString());
        QVERIFY(DatabaseHelper::databasePath("marvoss.db").endsWith("/marvoss.db"));
        QVERIFY(!DatabaseHelper::databasePath("marvoss.db").startsWith(m_dir->path()));
    }

    void newFileIsEncryptedAndReopens()
    {
        QCOMPARE(DatabaseHelper::openDatabase(m_file), DatabaseHelper::OpenResult::Created);
        QVERIFY(AccountDAO::insertAccount(
            AccountVO(-1, "https://portal.example/rest/1.0/sessions/marvoss", "homebox", "alice", "s3cret-pw")));
        // Closing makes sure the contents are in the file before its raw bytes are looked at.
        DatabaseHelper::closeDatabase();

        const QByteArray bytes = readFile(m_file);
        QVERIFY(bytes.size() >= 1024);
        // An unencrypted database begins with this text. Below, neither the stored values nor the
        // names from the schema may appear in clear, so the whole content is encrypted and not
        // just the password.
        QVERIFY(!bytes.startsWith("SQLite format 3"));
        for (const char *clear : {"alice", "s3cret-pw", "homebox", "portal.example", "account", "CREATE TABLE"})
            QVERIFY2(!bytes.contains(clear), clear);

        const QByteArray key = DatabaseHelper::buildKey(DatabaseHelper::DEFAULT_PASS_PHRASE);
        QCOMPARE(readUsernames(m_file, key), QStringList{"alice"});
        // Without a key, or with one that differs in its last letter only, the file cannot be
        // read.
        QVERIFY(!readUsernames(m_file, QByteArray()));
        QVERIFY(!readUsernames(m_file, DatabaseHelper::buildKey("Quilt7#Marnovx")));

        // Opened, not Created: the helper recognises its own file and keeps the account in it.
        QCOMPARE(DatabaseHelper::openDatabase(m_file), DatabaseHelper::OpenResult::Opened);
        const auto account = AccountDAO::getLastLoginAccount();
        QVERIFY(account);
        QCOMPARE(account->password(), QString("s3cret-pw"));
    }

    void pageSizeAndCompaction()
    {
        QCOMPARE(DatabaseHelper::openDatabase(m_file), DatabaseHelper::OpenResult::Created);
        sqlite3 *db = DatabaseHelper::sqlConnection();
        auto pragma = [db](const char *sql) {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            const int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
            sqlite3_finalize(stmt);
            return value;
        };
        QCOMPARE(pragma("PRAGMA page_size"), 1024);
        // Zero is SQLite's setting for no automatic vacuum: pages freed by deletes stay in the
        // file for reuse.
        QCOMPARE(pragma("PRAGMA auto_vacuum"), 0);
    }

    void passPhraseFromEnvironment()
    {
        // Set in the test and not at start-up, which works because the helper looks at the
        // environment when it opens the file. This phrase has the required 14 bytes.
        qputenv(DatabaseHelper::PASS_PHRASE_ENV, "Other7#Phrase!");
        QCOMPARE(DatabaseHelper::openDatabase(m_file), DatabaseHelper::OpenResult::Created);
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, "u", "d", "bob", "p")));
        DatabaseHelper::closeDatabase();
        QCOMPARE(readUsernames(m_file, DatabaseHelper::buildKey("Other7#Phrase!")), QStringList{"bob"});
        // The default phrase fails, so the one from the environment took its place and was not
        // tried beside it.
        QVERIFY(!readUsernames(m_file, DatabaseHelper::buildKey(DatabaseHelper::DEFAULT_PASS_PHRASE)));
    }

    void phraseOfWrongLengthFallsBackToDefault()
    {
        qputenv(DatabaseHelper::PASS_PHRASE_ENV, "short");
        // Switches on the helper's log categories at every level, since a check for something
        // absent from the log means little while messages are filtered out.
        QLoggingCategory::setFilterRules("clients.mobile.common.dao.*=true");
        qInstallMessageHandler(collectLog);
        QCOMPARE(DatabaseHelper::openDatabase(m_file), DatabaseHelper::OpenResult::Created);
        DatabaseHelper::closeDatabase();
        QVERIFY(readUsernames(m_file, DatabaseHelper::buildKey(DatabaseHelper::DEFAULT_PASS_PHRASE)));
        // The rejected phrase may still be a real one that was mistyped, so it must not turn up in
        // the log.
        QVERIFY(!g_log.join('\n').contains("short"));
    }

    // Three files the default key cannot read. All must end the same way: the old file is kept
    // under another name and a new store takes its place.
    void unreadableFileIsMovedAsideAndReplaced_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("other pass phrase") << 0;
        QTest::newRow("damaged bytes") << 1;
        QTest::newRow("unencrypted database") << 2;
    }
    void unreadableFileIsMovedAsideAndReplaced()
    {
        QFETCH(int, kind);
        if (kind == 0)
            writeDatabaseWithPhrase(m_file, "Other7#Phrase!");
        else if (kind == 1)
            writeFile(m_file, QByteArray(4096, '\x5a'));
        else
            writePlainDatabase(m_file);
        // Taken before the helper sees the file, to compare with the one moved aside.
        const QByteArray original = readFile(m_file);

        QLoggingCategory::setFilterRules("clients.mobile.common.dao.*=true");
        qInstallMessageHandler(collectLog);
        // Recreated tells the caller that earlier accounts are gone from the store, which Created
        // would not.
        QCOMPARE(DatabaseHelper::openDatabase(m_file), DatabaseHelper::OpenResult::Recreated);
        qInstallMessageHandler(nullptr);

        QVERIFY(DatabaseHelper::isOpen());
        QVERIFY(!AccountDAO::getLastLoginAccount());
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, "u", "d", "carol", "p")));
        QCOMPARE(AccountDAO::getLastLoginAccount()->username(), QString("carol"));

        // Exactly one file is set aside, and its bytes are unchanged, so the old data could still
        // be recovered with the right key.
        const QStringList aside = QDir(m_dir->path()).entryList({"marvoss.db.unreadable-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(m_dir->filePath(aside.first())), original);

        // The log has to name the file that was moved, so it can be found, but neither of the two
        // phrases in play.
        const QString log = g_log.join('\n');
        QVERIFY2(log.contains(aside.first()), qPrintable(log));
        for (const char *secret : {"Quilt7#Marnova", "Other7#Phrase!"})
            QVERIFY(!log.contains(secret));
    }

    // The open on a thread of its own ends as the open does: an existing store is read, a new
    // one gets its table, an unreadable one is moved aside and replaced.
    void backgroundOpenLeavesTheStoreAsTheOpenDoes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("movedAside");
        QTest::newRow("existing") << 0 << "ann" << 0;
        QTest::newRow("new") << 1 << "" << 0;
        QTest::newRow("unreadable") << 2 << "" << 1;
    }
    // Kind 1 prepares nothing, so the background open meets a missing file; kind 2 leaves bytes
    // that are no database.
    void backgroundOpenLeavesTheStoreAsTheOpenDoes()
    {
        QFETCH(int, kind);
        QFETCH(QString, user);
        QFETCH(int, movedAside);
        if (kind == 0) {
            QCOMPARE(DatabaseHelper::openDatabase(m_file), DatabaseHelper::OpenResult::Created);
            QVERIFY(AccountDAO::insertAccount(AccountVO(-1, "u", "d", "ann", "p")));
            DatabaseHelper::closeDatabase();
        } else if (kind == 2) {
            writeFile(m_file, QByteArray(4096, '\x5a'));
        }
        DatabaseHelper::openDatabaseInBackground(m_file);
        bool open = false;
        QObject context;
        // The callback signals the end of the open. It runs on this thread, so a plain bool is
        // enough and needs no lock.
        DatabaseHelper::whenOpen(&context, [&open] { open = true; });
        QVERIFY(EventWait::until([&open] { return open; }));
        QVERIFY(DatabaseHelper::isOpen());
        const auto account = AccountDAO::getLastLoginAccount();
        // A missing account is turned into an empty name, which is what the data rows for a new
        // and a replaced store expect.
        QCOMPARE(account ? account->username() : QString(), user);
        // The insert succeeds only if the table exists, also in a store that has just been made.
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, "u", "d", "dora", "p")));
        QCOMPARE(QDir(m_dir->path()).entryList({"marvoss.db.unreadable-*"}, QDir::Files).size(), movedAside);
    }

    // Work that waits for the open runs on this thread once it has ended, in the order asked,
    // unless its context has gone; a statement in the meantime waits for the open, and the work
    // waiting runs before it.
    void workWaitsForTheBackgroundOpen_data()
    {
        QTest::addColumn<bool>("byStatement");
        QTest::newRow("the open ends by itself") << false;
        QTest::newRow("a statement needs the store") << true;
    }
    void workWaitsForTheBackgroundOpen()
    {
        QFETCH(bool, byStatement);
        QCOMPARE(DatabaseHelper::openDatabase(m_file), DatabaseHelper::OpenResult::Created);
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, "u", "d", "bea", "p")));
        DatabaseHelper::closeDatabase();

        DatabaseHelper::openDatabaseInBackground(m_file);
        QStringList ran;
        QObject context;
        // A context that is deleted before the open has ended, so its work has to be dropped while
        // its neighbours stay in order.
        auto *gone = new QObject;
        DatabaseHelper::whenOpen(&context, [&ran] { ran << "first"; });
        DatabaseHelper::whenOpen(gone, [&ran] { ran << "gone"; });
        DatabaseHelper::whenOpen(&context, [&ran] { ran << "second"; });
        delete gone;
        // Even if the other thread is done by now, nothing has run: this thread has neither
        // processed events nor used the store since.
        QVERIFY(ran.isEmpty());
        if (byStatement) {
            // No event loop runs here. The lookup itself waits for the open and lets the queued
            // work run first, so the list is complete when it returns.
            const auto account = AccountDAO::getLastLoginAccount();
            QVERIFY(account);
            QCOMPARE(account->username(), QString("bea"));
        } else {
            // Waiting for the first entry is enough, because the queued work runs in one go; the
            // comparison below relies on both entries being there.
            QVERIFY(EventWait::until([&ran] { return !ran.isEmpty(); }));
        }
        QCOMPARE(ran, (QStringList{"first", "second"}));
        // Once open, work runs at once.
        DatabaseHelper::whenOpen(&context, [&ran] { ran << "later"; });
        QCOMPARE(ran.last(), QString("later"));
    }

    // The program starts the open before its application object exists, and start-up asks for
    // it again: the same file, open or opening, is kept; another file is opened afresh.
    void aBackgroundOpenKeepsTheSameFileOpen()
    {
        QCOMPARE(DatabaseHelper::openDatabase(m_file), DatabaseHelper::OpenResult::Created);
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, "u", "d", "eve", "p")));
        // The file is open already, so this request changes nothing: the work below runs at once
        // and the account is still there.
        DatabaseHelper::openDatabaseInBackground(m_file);
        bool ran = false;
        QObject context;
        DatabaseHelper::whenOpen(&context, [&ran] { ran = true; });
        QVERIFY(ran); // nothing under way
        QCOMPARE(AccountDAO::dumpAccounts(), 1);

        // Another path replaces the open store. Work queued now has to wait again, and the count
        // of 0 shows that it sees the new file and not the old one.
        DatabaseHelper::openDatabaseInBackground(m_dir->filePath("other.db"));
        ran = false;
        DatabaseHelper::whenOpen(&context, [&ran] { ran = true; });
        QVERIFY(!ran);
        QVERIFY(EventWait::until([&ran] { return ran; }));
        QCOMPARE(AccountDAO::dumpAccounts(), 0);
    }

    // An empty file holds nothing worth keeping, so it is treated like a missing one: the result
    // is Created, not Recreated.
    void emptyFileGetsItsTable()
    {
        writeFile(m_file, QByteArray());
        QCOMPARE(DatabaseHelper::openDatabase(m_file), DatabaseHelper::OpenResult::Created);
        QVERIFY(AccountDAO::insertAccount(AccountVO(-1, "u", "d", "dave", "p")));
    }

    void unusableFolderLeavesTheStoreClosed()
    {
        // A file where the folder should be: nothing can be created below it, even by root.
        writeFile(m_dir->filePath("blocked"), "x");
        const QString file = m_dir->filePath("blocked/marvoss.db");
        // After a failed open the store stays closed, and the DAO's calls answer with false or an
        // empty result.
        QCOMPARE(DatabaseHelper::openDatabase(file), DatabaseHelper::OpenResult::Failed);
        QVERIFY(!DatabaseHelper::isOpen());
        QVERIFY(!AccountDAO::insertAccount(AccountVO(-1, "u", "d", "erin", "p")));
        QVERIFY(!AccountDAO::storeAccount(AccountVO(-1, "u", "d", "erin", "p")));
        QVERIFY(!AccountDAO::getLastLoginAccount());
        QVERIFY(!AccountDAO::getAccountByUsername("d", "erin"));
        // The count of -1 sets a closed store apart from an open one without accounts, which gives
        // 0.
        QCOMPARE(AccountDAO::dumpAccounts(), -1);
    }
};

// A QCoreApplication without a display is enough: the background opens need its event loop, not a
// window.
QTEST_GUILESS_MAIN(TestDatabaseHelper)
#include "tst_DatabaseHelper.moc"
