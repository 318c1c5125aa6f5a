#pragma once

#include "services/AccountVO.h"

#include <QString>

#include <memory>

struct sqlite3_stmt;

// The statements on the account table. Each runs synchronously on the helper's connection
// with every value bound as a parameter. A failing statement, or a missing connection, is
// logged and gives false or no record; it never throws.
class AccountDAO
{
public:
    // Inserts the account with the current time as its last login; the record's id is left as
    // it was.
    static bool insertAccount(const AccountVO &account);
    static bool updateAccountLastLogin(int id);
    // The row when exactly one row has that id.
    static std::shared_ptr<AccountVO> getAccount(int id);
    // The row when exactly one row has that device and user name (compared exactly, letter
    // case included); none when no row or several rows match.
    static std::shared_ptr<AccountVO> getAccountByUsername(const QString &marvoss, const QString &username);
    // The row with the latest last login (the later row on a tie), or none.
    static std::shared_ptr<AccountVO> getLastLoginAccount();
    // Removes every row with that user name, whatever its device.
    static bool deleteAccount(const QString &username);
    // Reads every row; the number of rows, or -1 when they cannot be read.
    static int dumpAccounts();

    // Records a successful sign-in, in one transaction: a new row when the device and user name
    // are unknown; otherwise the most recent of their rows takes the portal URL and password of
    // this sign-in and a new last login, and any other row of theirs goes. So a changed password
    // is the one the next silent sign-in uses, and an account never has two rows. The most
    // recent account signing in again as stored is left as it is: nothing it orders changes.
    static bool storeAccount(const AccountVO &account);

protected:
    static std::shared_ptr<AccountVO> buildAccountVO(sqlite3_stmt *row);

private:
    // The account is the most recent, its only row, with this portal URL and password.
    static bool leadsAsStored(const AccountVO &account);
};
