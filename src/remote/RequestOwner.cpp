/*
 * Takes a snapshot of the signed-in user and device when a request is made, and later compares it
 * by value with what the shell holds at that moment. Nothing is cached, so the answer can change
 * between two calls.
 */
#include "remote/RequestOwner.h"

#include "common/IModuleShell.h"
#include "model/UserVO.h"
#include "remote/Marvoss.h"

namespace {
QString deviceOf(const std::shared_ptr<IModuleShell> &shell)
{
    return shell->getInitParameters().value(Marvoss::MARVOSS_URI).toString();
}
} // namespace

RequestOwner RequestOwner::signedIn()
{
    RequestOwner owner;
    const std::shared_ptr<IModuleShell> shell = IModuleShell::instance();
    if (const std::shared_ptr<UserVO> user = shell->user()) {
        owner.m_hasUser = true;
        owner.m_device = deviceOf(shell);
        owner.m_userName = user->username();
        owner.m_userURI = user->uri();
    }
    return owner;
}

bool RequestOwner::isSignedIn() const
{
    // An owner without a user is never signed in, yet hasLeft() is false for it too.
    if (!m_hasUser)
        return false;
    const std::shared_ptr<IModuleShell> shell = IModuleShell::instance();
    const std::shared_ptr<UserVO> user = shell->user();
    return user && user->username() == m_userName && user->uri() == m_userURI && deviceOf(shell) == m_device;
}
