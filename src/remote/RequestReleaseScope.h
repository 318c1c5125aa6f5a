#pragma once

#include <functional>

// While one of these lives, every request sent gets its release function. A request whose
// reply the pipeline keeps to itself (session time-out, forbidden, release mismatch) calls
// neither of the caller's callbacks; it calls the release function instead, once and before
// the shell hears of the reply, so that the caller can drop what it marked for the request
// (a pending mark, its progress dialog) without sending a notification.
//
//     const RequestReleaseScope release([this, key] { m_pending.remove(key); });
//     Marvoss::getInstance()->getDirectoryContents(...);
//
// Scopes nest; the innermost one applies.
class RequestReleaseScope
{
public:
    using Release = std::function<void()>;

    explicit RequestReleaseScope(Release release);
    ~RequestReleaseScope();
    RequestReleaseScope(const RequestReleaseScope &) = delete;
    RequestReleaseScope &operator=(const RequestReleaseScope &) = delete;

    // The release function of the innermost scope, or null.
    static Release current();

private:
    Release m_release;
    RequestReleaseScope *m_outer;
};
