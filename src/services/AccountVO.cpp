/*
 * Builds a complete account record in one call, moving the texts it receives by value into the
 * members.
 */
#include "services/AccountVO.h"

AccountVO::AccountVO(int id, QString centralServer, QString marvoss, QString username, QString password,
                     QString lastLogin)
    : m_id(id)
    , m_centralServer(std::move(centralServer))
    , m_marvoss(std::move(marvoss))
    , m_username(std::move(username))
    , m_password(std::move(password))
    , m_lastLogin(std::move(lastLogin))
{
}
