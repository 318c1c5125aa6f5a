/*
 * Reads and writes the account table over the connection that DatabaseHelper supplies, fetched
 * anew for each statement and not closed here. The queries go through Statement, which turns later
 * steps into no-ops after a failure, and rows become AccountVO objects in buildAccountVO.
 * storeAccount alone opens a transaction: it first asks leadsAsStored whether a write is needed,
 * and otherwise leaves a single row for the marvoss and username pair. Failures are logged and
 * reported as false, null or -1.
 */
#include "services/AccountDAO.h"

#include "services/DatabaseHelper.h"

#include <sqlite3.h>

#include <QLoggingCategory>

#include <cstring>

Q_LOGGING_CATEGORY(lcAccountDAO, "clients.mobile.common.dao.AccountDAO", QtCriticalMsg)

namespace {

// The time comes from SQLite's clock in UTC, not from the AccountVO, whose lastLogin and id are
// not written.
const char *const INSERT_SQL = "INSERT INTO account (centralServer, marvoss, username, password, lastLogin) "
                               "VALUES (?,?,?,?,DATETIME('NOW'))";
const char *const UPDATE_LAST_LOGIN_SQL = "UPDATE account SET lastLogin=DATETIME('NOW') WHERE id=?";
const char *const SELECT_BY_ID_SQL = "SELECT * FROM account WHERE id=?";
const char *const SELECT_BY_USERNAME_SQL = "SELECT * FROM account WHERE marvoss=? AND username=?";
// id breaks ties between sign-ins within the same second (DATETIME has whole seconds).
const char *const SELECT_LAST_LOGIN_SQL = "SELECT * FROM account ORDER BY lastLogin DESC, id DESC LIMIT 1";
// Matches the name alone, so rows with this username go for every marvoss value.
const char *const DELETE_SQL = "DELETE FROM account WHERE username=?";
const char *const SELECT_ALL_SQL = "SELECT * FROM account";
// Newest first: the first id is the row storeAccount keeps.
const char *const SELECT_IDS_BY_USERNAME_SQL =
    "SELECT id FROM account WHERE marvoss=? AND username=? ORDER BY lastLogin DESC, id DESC";
const char *const UPDATE_LOGIN_SQL =
    "UPDATE account SET centralServer=?, password=?, lastLogin=DATETIME('NOW') WHERE id=?";
const char *const DELETE_OTHERS_SQL = "DELETE FROM account WHERE marvoss=? AND username=? AND id<>?";

// One prepared statement, finalized when it goes out of scope. Errors are logged under the
// operation's name only: no bound value reaches a log.
class Statement
{
public:
    Statement(const char *operation, const char *sql) : m_operation(operation), m_db(DatabaseHelper::sqlConnection())
    {
        if (!m_db) {
            qCWarning(lcAccountDAO) << m_operation << "skipped: the account database is not open";
            return;
        }
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            fail();
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // One failed prepare, bind or step makes this false for good, so callers can chain binds and
    // check only the final result.
    bool isValid() const { return m_stmt != nullptr && !m_failed; }
    sqlite3_stmt *handle() const { return m_stmt; }

    // Indexes start at 1. A null QString is bound as empty text, not as SQL NULL.
    Statement &bind(int index, const QString &value)
    {
        if (isValid()) {
            const QByteArray utf8 = value.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes; utf8 is destroyed at the end of this
            // block, before the statement is stepped.
            if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
                fail();
        }
        return *this;
    }
    Statement &bind(int index, int value)
    {
        if (isValid() && sqlite3_bind_int(m_stmt, index, value) != SQLITE_OK)
            fail();
        return *this;
    }

    // True while a row is there; false at the end or on an error (see failed()).
    bool next()
    {
        if (!isValid())
            return false;
        // After the end has been reached, another step would start the statement over, so callers
        // stop at the first false.
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    // Runs a statement that returns no rows.
    bool run()
    {
        while (next()) {
        }
        // Tells a normal end from an error, since next() returns false for both. An UPDATE or
        // DELETE that matches no row still counts as success.
        return isValid();
    }
    bool failed() const { return m_failed || !m_stmt; }

private:
    void fail()
    {
        m_failed = true;
        qCWarning(lcAccountDAO) << m_operation << "failed:" << sqlite3_errmsg(m_db);
    }

    const char *m_operation;
    // Borrowed from DatabaseHelper; only the statement is owned here.
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_failed = false;
};

// The only row of a statement: none when it gives no row or more than one.
std::shared_ptr<AccountVO> singleRow(Statement &statement, std::shared_ptr<AccountVO> (*build)(sqlite3_stmt *))
{
    if (!statement.next())
        return nullptr;
    // Built before the second step, because stepping on invalidates the column values of the
    // current row. With two matching rows the second step finds one and the result is null.
    auto account = build(statement.handle());
    if (statement.next())
        return nullptr;
    return statement.failed() ? nullptr : account;
}

bool execute(const char *sql)
{
    sqlite3 *db = DatabaseHelper::sqlConnection();
    if (!db)
        return false;
    char *message = nullptr;
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        qCWarning(lcAccountDAO) << sql << "failed:" << (message ? message : "");
    // The message is allocated by SQLite and has to go back through its own free function, which
    // accepts null.
    sqlite3_free(message);
    return ok;
}

QString textColumn(sqlite3_stmt *row, int column)
{
    if (sqlite3_column_type(row, column) == SQLITE_NULL)
        return QString();
    // The text is fetched before its byte count: this call may convert the value to UTF-8, and the
    // count then refers to the converted form.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(row, column));
}

} // namespace

bool AccountDAO::insertAccount(const AccountVO &account)
{
    Statement statement("insertAccount", INSERT_SQL);
    statement.bind(1, account.centralServer())
        .bind(2, account.marvoss())
        .bind(3, account.username())
        .bind(4, account.password());
    return statement.run();
}

bool AccountDAO::updateAccountLastLogin(int id)
{
    Statement statement("updateAccountLastLogin", UPDATE_LAST_LOGIN_SQL);
    statement.bind(1, id);
    return statement.run();
}

std::shared_ptr<AccountVO> AccountDAO::getAccount(int id)
{
    Statement statement("getAccount", SELECT_BY_ID_SQL);
    statement.bind(1, id);
    return singleRow(statement, &buildAccountVO);
}

std::shared_ptr<AccountVO> AccountDAO::getAccountByUsername(const QString &marvoss, const QString &username)
{
    Statement statement("getAccountByUsername", SELECT_BY_USERNAME_SQL);
    statement.bind(1, marvoss).bind(2, username);
    return singleRow(statement, &buildAccountVO);
}

std::shared_ptr<AccountVO> AccountDAO::getLastLoginAccount()
{
    Statement statement("getLastLoginAccount", SELECT_LAST_LOGIN_SQL);
    // The query has LIMIT 1, so one step is enough and the single-row check isn't needed.
    if (!statement.next())
        return nullptr;
    return buildAccountVO(statement.handle());
}

bool AccountDAO::deleteAccount(const QString &username)
{
    Statement statement("deleteAccount", DELETE_SQL);
    statement.bind(1, username);
    return statement.run();
}

int AccountDAO::dumpAccounts()
{
    Statement statement("dumpAccounts", SELECT_ALL_SQL);
    int count = 0;
    while (statement.next()) {
        buildAccountVO(statement.handle());
        ++count;
    }
    // Separates a failed read (-1) from an empty table (0); a count reached before an error is
    // dropped.
    return statement.failed() ? -1 : count;
}

bool AccountDAO::storeAccount(const AccountVO &account)
{
    if (!DatabaseHelper::sqlConnection()) {
        qCWarning(lcAccountDAO) << "storeAccount skipped: the account database is not open";
        return false;
    }
    // A sign-in with the most recent account as it is stored (every silent one) would change
    // only its time, and the order it already leads: no durable write on the way home.
    if (leadsAsStored(account))
        return true;
    // Takes the write lock at once, so no other connection can change the rows between the lookup
    // of the ids and the writes that depend on it.
    if (!execute("BEGIN IMMEDIATE"))
        return false;

    bool ok = true;
    // Stays negative when the pair has no row yet, which selects the insert below.
    int keep = -1;
    {
        // The inner block finalizes this SELECT before the writes begin; it is stepped only once
        // and may have rows left.
        Statement ids("storeAccount", SELECT_IDS_BY_USERNAME_SQL);
        ids.bind(1, account.marvoss()).bind(2, account.username());
        if (ids.next())
            keep = sqlite3_column_int(ids.handle(), 0);
        ok = !ids.failed();
    }
    if (ok && keep < 0) {
        ok = insertAccount(account);
    } else if (ok) {
        // Updates the newest row and then removes its twins. With ids 4 and 7 for the pair, 7
        // being the later sign-in, 7 gets the new values and 4 is deleted.
        Statement update("storeAccount", UPDATE_LOGIN_SQL);
        update.bind(1, account.centralServer()).bind(2, account.password()).bind(3, keep);
        ok = update.run();
        if (ok) {
            Statement prune("storeAccount", DELETE_OTHERS_SQL);
            prune.bind(1, account.marvoss()).bind(2, account.username()).bind(3, keep);
            ok = prune.run();
        }
    }
    if (ok && execute("COMMIT"))
        return true;
    // Reached after a failed write and also after a failed COMMIT, which can leave the transaction
    // open; without it the next BEGIN on this connection would fail.
    execute("ROLLBACK");
    return false;
}

bool AccountDAO::leadsAsStored(const AccountVO &account)
{
    // Only the overall latest account qualifies. An older one, even if unchanged, needs its time
    // renewed to become the result of getLastLoginAccount.
    const std::shared_ptr<AccountVO> last = getLastLoginAccount();
    if (!last || last->marvoss() != account.marvoss() || last->username() != account.username()
        || last->centralServer() != account.centralServer() || last->password() != account.password())
        return false;
    // Twin rows left by earlier runs still have to go.
    Statement ids("storeAccount", SELECT_IDS_BY_USERNAME_SQL);
    ids.bind(1, account.marvoss()).bind(2, account.username());
    int rows = 0;
    // Stops at the second row, as two already prove a twin: one row gives true and no write, two
    // give false and storeAccount goes on to prune.
    while (rows < 2 && ids.next())
        ++rows;
    return !ids.failed() && rows == 1;
}

// Columns are matched by name, so the SELECT * queries don't depend on column order. An unknown
// column is ignored, and a missing one leaves the AccountVO's initial value. The statement must be
// standing on a row.
std::shared_ptr<AccountVO> AccountDAO::buildAccountVO(sqlite3_stmt *row)
{
    auto account = std::make_shared<AccountVO>();
    const int columns = sqlite3_column_count(row);
    for (int c = 0; c < columns; ++c) {
        const char *name = sqlite3_column_name(row, c);
        if (!name)
            continue;
        if (std::strcmp(name, "id") == 0)
            account->setId(sqlite3_column_int(row, c));
        else if (std::strcmp(name, "centralServer") == 0)
            account->setCentralServer(textColumn(row, c));
        else if (std::strcmp(name, "marvoss") == 0)
            account->setMarvoss(textColumn(row, c));
        else if (std::strcmp(name, "username") == 0)
            account->setUsername(textColumn(row, c));
        else if (std::strcmp(name, "password") == 0)
            account->setPassword(textColumn(row, c));
        else if (std::strcmp(name, "lastLogin") == 0)
            account->setLastLogin(textColumn(row, c));
    }
    return account;
}
