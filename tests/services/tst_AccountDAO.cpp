#include "services/AccountDAO.h"
#include "services/DatabaseHelper.h"

#include <sqlite3.h>

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString PORTAL = QStringLiteral("https://portal.example/rest/1.0/sessions/marvoss");

// The id of -1 marks a value that has no row yet. Tests name just the fields they care about; the
// password and portal matter only where a test passes them.
AccountVO account(const QString &marvoss, const QString &username, const QString &password = "pw",
                  const QString &portal = PORTAL)
{
    return AccountVO(-1, portal, marvoss, username, password);
}

// A QCOMPARE that fails here marks the test as failed but returns from this helper only, so the
// calling test carries on with its next line.
void exec(const char *sql)
{
    QCOMPARE(sqlite3_exec(DatabaseHelper::sqlConnection(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
}

// dumpAccounts gives back the number of rows it found, which makes it usable as a counter.
int rowCount()
{
    return AccountDAO::dumpAccounts();
}

} // namespace

class TestAccountDAO : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    // Created, rather than Opened, proves that the test starts without a file left by another one.
    // The assignment also removes the previous test's folder, whose database cleanup has closed by
    // then.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QCOMPARE(DatabaseHelper::openDatabase(m_dir->filePath("marvoss.db")), DatabaseHelper::OpenResult::Created);
    }
    void cleanup() { DatabaseHelper::closeDatabase(); }

    // With no row to find, the lookups give an empty result that tests as false, and the count is
    // 0 rather than an error.
    void emptyTableHasNoAccount()
    {
        QVERIFY(!AccountDAO::getLastLoginAccount());
        QVERIFY(!AccountDAO::getAccountByUsername("box", "alice"));
        QVERIFY(!AccountDAO::getAccount(1));
        QCOMPARE(rowCount(), 0);
    }

    void insertedRowReadsBack()
    {
        AccountVO fresh = account("box", "alice", "s3cret");
        QVERIFY(AccountDAO::insertAccount(fresh));
        // The insert leaves the caller's value untouched: the new id and login time exist only in
        // the row, so code that needs them has to read the account back.
        QCOMPARE(fresh.id(), -1);
        QVERIFY(fresh.lastLogin().isNull());

        const auto stored = AccountDAO::getAccountByUsername("box", "alice");
        QVERIFY(stored);
        QVERIFY(stored->id() > 0);
        QCOMPARE(stored->centralServer(), PORTAL);
        QCOMPARE(stored->marvoss(), QString("box"));
        QCOMPARE(stored->username(), QString("alice"));
        QCOMPARE(stored->password(), QString("s3cret"));
        // The login time is filled in by the insert and stored as text in this format, which also
        // sorts by time when compared as text.
        QVERIFY(QDateTime::fromString(stored->lastLogin(), "yyyy-MM-dd HH:mm:ss").isValid());
        QCOMPARE(AccountDAO::getAccount(stored->id())->username(), QString("alice"));
    }

    // Values are bound, never spliced into the SQL: quotes and SQL text are just characters.
    void valuesAreBoundVerbatim()
    {
        const QString user = QStringLiteral("o'neil\" OR '1'='1");
        const QString password = QStringLiteral("p'); DROP TABLE account; --");
        QVERIFY(AccountDAO::insertAccount(account("box", "bob")));
        QVERIFY(AccountDAO::insertAccount(account(QString::fromUtf8("bö'x"), user, password)));
        QCOMPARE(rowCount(), 2);
        const auto stored = AccountDAO::getAccountByUsername(QString::fromUtf8("bö'x"), user);
        QVERIFY(stored);
        QCOMPARE(stored->password(), password);
        // Spliced into the query, this name would turn the condition true for every row and find
        // bob.
        QVERIFY(!AccountDAO::getAccountByUsername("box", "' OR '1'='1"));
        // Deleting a user that does not exist still succeeds; only the unchanged count of 2 shows
        // that no row matched.
        QVERIFY(AccountDAO::deleteAccount("' OR '1'='1"));
        QCOMPARE(rowCount(), 2);
    }

    // Each row of the table is looked up against one stored account, HomeBox with Alice, and
    // differs from it in at most one field, so a failure points at the comparison that became too
    // loose.
    void lookupIsExact_data()
    {
        QTest::addColumn<QString>("marvoss");
        QTest::addColumn<QString>("username");
        QTest::addColumn<bool>("found");
        QTest::newRow("as stored") << "HomeBox" << "Alice" << true;
        QTest::newRow("device case") << "homebox" << "Alice" << false;
        QTest::newRow("user case") << "HomeBox" << "alice" << false;
        QTest::newRow("other device") << "OtherBox" << "Alice" << false;
        QTest::newRow("trailing space") << "HomeBox" << "Alice " << false;
    }
    void lookupIsExact()
    {
        QFETCH(QString, marvoss);
        QFETCH(QString, username);
        QFETCH(bool, found);
        QVERIFY(AccountDAO::insertAccount(account("HomeBox", "Alice")));
        QCOMPARE(bool(AccountDAO::getAccountByUsername(marvoss, username)), found);
    }

    // The table itself accepts the same device and user twice. The lookup refuses to pick one of
    // the two rows and answers as if there were none.
    void lookupOfDuplicatedAccountGivesNone()
    {
        QVERIFY(AccountDAO::insertAccount(account("box", "alice")));
        QVERIFY(AccountDAO::insertAccount(account("box", "alice")));
        QVERIFY(!AccountDAO::getAccountByUsername("box", "alice"));
    }

    void lastLoginAccountIsTheMostRecent()
    {
        QVERIFY(AccountDAO::insertAccount(account("box", "alice")));
        QVERIFY(AccountDAO::insertAccount(account("box", "bob")));
        // Same second: the later row wins.
        QCOMPARE(AccountDAO::getLastLoginAccount()->username(), QString("bob"));

        // Login times have a resolution of one second, so back-dating both rows lets the next
        // update stand out without waiting. Alice has the lower id, so she can only win by her
        // time.
        exec("UPDATE account SET lastLogin='2001-01-01 00:00:00'");
        const int alice = AccountDAO::getAccountByUsername("box", "alice")->id();
        QVERIFY(AccountDAO::updateAccountLastLogin(alice));
        QCOMPARE(AccountDAO::getLastLoginAccount()->username(), QString("alice"));
        // Bob's old time shows that the update touched the one row with the given id.
        QCOMPARE(AccountDAO::getAccountByUsername("box", "bob")->lastLogin(), QString("2001-01-01 00:00:00"));
    }

    // deleteAccount takes only a user name, so both of alice's rows go, on box and on attic, and 1
    // of the 3 rows remains.
    void deleteRemovesTheUserOnEveryDevice()
    {
        QVERIFY(AccountDAO::insertAccount(account("box", "alice")));
        QVERIFY(AccountDAO::insertAccount(account("attic", "alice")));
        QVERIFY(AccountDAO::insertAccount(account("box", "bob")));
        QVERIFY(AccountDAO::deleteAccount("alice"));
        QCOMPARE(rowCount(), 1);
        QCOMPARE(AccountDAO::getLastLoginAccount()->username(), QString("bob"));
    }

    // The table is emptied in between on purpose: without AUTOINCREMENT, SQLite would number the
    // next row from the highest one present and hand out the first id again.
    void ofAutoincrementIdsNoneIsReused()
    {
        QVERIFY(AccountDAO::insertAccount(account("box", "alice")));
        const int first = AccountDAO::getLastLoginAccount()->id();
        QVERIFY(AccountDAO::deleteAccount("alice"));
        QVERIFY(AccountDAO::insertAccount(account("box", "alice")));
        QVERIFY(AccountDAO::getLastLoginAccount()->id() > first);
    }

    void storeAccountInsertsOnce()
    {
        QVERIFY(AccountDAO::storeAccount(account("box", "alice", "one")));
        QVERIFY(AccountDAO::storeAccount(account("box", "alice", "one")));
        QCOMPARE(rowCount(), 1);
        QVERIFY(AccountDAO::storeAccount(account("box", "bob")));
        QCOMPARE(rowCount(), 2);
    }

    void storeAccountKeepsTheNewPasswordAndPortal()
    {
        QVERIFY(AccountDAO::storeAccount(account("box", "alice", "old")));
        // The old date makes the refreshed login time checkable even when both stores fall within
        // the same second.
        exec("UPDATE account SET lastLogin='2001-01-01 00:00:00'");
        const int id = AccountDAO::getLastLoginAccount()->id();

        const QString portal = QStringLiteral("https://other.example/rest/1.0/sessions/marvoss");
        QVERIFY(AccountDAO::storeAccount(account("box", "alice", "new", portal)));
        const auto stored = AccountDAO::getAccountByUsername("box", "alice");
        QVERIFY(stored);
        // The same id means the row was updated in place, not deleted and inserted again.
        QCOMPARE(stored->id(), id);
        QCOMPARE(stored->password(), QString("new"));
        QCOMPARE(stored->centralServer(), portal);
        QVERIFY(stored->lastLogin() != QString("2001-01-01 00:00:00"));
    }

    // A silent sign-in stores the account it read: nothing to write, unless something changed.
    void storeAccountWritesOnlyWhatChanges_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("written");
        QTest::newRow("the latest, as stored") << ""
                                               << "pw" << false;
        QTest::newRow("a new password") << ""
                                        << "new" << true;
        QTest::newRow("another user signed in since") << "bob since"
                                                      << "pw" << true;
        QTest::newRow("a twin row") << "twin"
                                    << "pw" << true;
    }

    void storeAccountWritesOnlyWhatChanges()
    {
        QFETCH(QString, before);
        QFETCH(QString, password);
        QFETCH(bool, written);
        QVERIFY(AccountDAO::insertAccount(account("box", "alice")));
        if (before == "twin")
            QVERIFY(AccountDAO::insertAccount(account("box", "alice")));
        exec("UPDATE account SET lastLogin='2001-01-01 00:00:00'");
        if (before == "bob since") {
            QVERIFY(AccountDAO::insertAccount(account("box", "bob")));
            exec("UPDATE account SET lastLogin='2002-01-01 00:00:00' WHERE username='bob'");
        }

        QVERIFY(AccountDAO::storeAccount(account("box", "alice", password)));
        const auto latest = AccountDAO::getLastLoginAccount();
        QVERIFY(latest);
        QCOMPARE(latest->username(), QString("alice"));
        QCOMPARE(latest->password(), password);
        QCOMPARE(latest->lastLogin() != QString("2001-01-01 00:00:00"), written);
        QCOMPARE(rowCount(), before == "bob since" ? 2 : 1);
    }

    // Rows left twice by earlier runs collapse into the most recent one.
    void storeAccountMergesDuplicates()
    {
        QVERIFY(AccountDAO::insertAccount(account("box", "alice", "oldest")));
        QVERIFY(AccountDAO::insertAccount(account("box", "alice", "newer")));
        QVERIFY(AccountDAO::insertAccount(account("attic", "alice")));
        exec("UPDATE account SET lastLogin='2001-01-01 00:00:00' WHERE password='oldest'");
        // The id is read with plain SQL because getAccountByUsername gives nothing while two rows
        // share the device and user.
        const int newer = [] {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(DatabaseHelper::sqlConnection(), "SELECT id FROM account WHERE password='newer'", -1,
                               &stmt, nullptr);
            sqlite3_step(stmt);
            const int id = sqlite3_column_int(stmt, 0);
            sqlite3_finalize(stmt);
            return id;
        }();

        QVERIFY(AccountDAO::storeAccount(account("box", "alice", "latest")));
        // Of three rows, the two for box collapse into the one with the later login, and attic's
        // stays: 2 are left. The lookup below works again because the pair is now unique.
        QCOMPARE(rowCount(), 2);
        const auto stored = AccountDAO::getAccountByUsername("box", "alice");
        QVERIFY(stored);
        QCOMPARE(stored->id(), newer);
        QCOMPARE(stored->password(), QString("latest"));
        QVERIFY(AccountDAO::getAccountByUsername("attic", "alice"));
    }

    // A failure part-way leaves the table as it was.
    void storeAccountIsAllOrNothing()
    {
        QVERIFY(AccountDAO::insertAccount(account("box", "alice", "a")));
        QVERIFY(AccountDAO::insertAccount(account("box", "alice", "b")));
        // Merging has to delete the spare row. The trigger makes SQLite refuse that delete, so the
        // store fails in the middle of its work.
        exec("CREATE TRIGGER no_delete BEFORE DELETE ON account BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY(!AccountDAO::storeAccount(account("box", "alice", "c")));
        exec("DROP TRIGGER no_delete");
        QCOMPARE(rowCount(), 2);
        // A password of c here would mean that the update had been kept although the delete
        // failed.
        QVERIFY(!AccountDAO::getLastLoginAccount()->password().startsWith('c'));
        // The same call succeeds once the trigger is gone, so the failed one left no open
        // transaction behind on the shared connection.
        QVERIFY(AccountDAO::storeAccount(account("box", "alice", "c")));
        QCOMPARE(rowCount(), 1);
    }
};

// Runs the tests with a QCoreApplication, without needing a display. The include below is required
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestAccountDAO)
#include "tst_AccountDAO.moc"
