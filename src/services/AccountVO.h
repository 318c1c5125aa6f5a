#pragma once

#include <QMetaType>
#include <QString>

#include <memory>

// One row of the local account table. The password is kept here only on its way to or from
// the encrypted database; nothing prints a record.
class AccountVO
{
public:
    AccountVO() = default;
    AccountVO(int id, QString centralServer, QString marvoss, QString username, QString password,
              QString lastLogin = QString());

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    const QString &centralServer() const { return m_centralServer; }
    void setCentralServer(const QString &url) { m_centralServer = url; }
    const QString &marvoss() const { return m_marvoss; }
    void setMarvoss(const QString &deviceName) { m_marvoss = deviceName; }
    const QString &username() const { return m_username; }
    void setUsername(const QString &username) { m_username = username; }
    const QString &password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    // The column's text; a null text for a row not yet stored.
    const QString &lastLogin() const { return m_lastLogin; }
    void setLastLogin(const QString &lastLogin) { m_lastLogin = lastLogin; }

private:
    int m_id = -1;
    QString m_centralServer;
    QString m_marvoss;
    QString m_username;
    QString m_password;
    QString m_lastLogin;
};

Q_DECLARE_METATYPE(std::shared_ptr<AccountVO>)
