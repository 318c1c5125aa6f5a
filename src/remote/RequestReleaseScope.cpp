/*
 * Keeps the living scopes as a stack linked through m_outer, with one static pointer to the top;
 * scopes must therefore end in the reverse order of their creation.
 */
#include "remote/RequestReleaseScope.h"

namespace {
RequestReleaseScope *&innermost()
{
    static RequestReleaseScope *scope = nullptr;
    return scope;
}
}

RequestReleaseScope::RequestReleaseScope(Release release) : m_release(std::move(release)), m_outer(innermost())
{
    innermost() = this;
}

RequestReleaseScope::~RequestReleaseScope()
{
    innermost() = m_outer;
}

RequestReleaseScope::Release RequestReleaseScope::current()
{
    RequestReleaseScope *scope = innermost();
    return scope ? scope->m_release : Release();
}
