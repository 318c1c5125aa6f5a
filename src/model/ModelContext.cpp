/*
 * Forwards each query to an installed callback, called afresh every time, so callers see the
 * current shell state and nothing is cached here.
 */
#include "model/ModelContext.h"

namespace {
ModelContext::Providers &providers()
{
    // A function-local static is built on first use, so providers can be installed or read during
    // static initialization.
    static ModelContext::Providers p;
    return p;
}
} // namespace

void ModelContext::setProviders(Providers p)
{
    providers() = std::move(p);
}

std::shared_ptr<UserVO> ModelContext::user()
{
    return providers().user ? providers().user() : nullptr;
}

std::shared_ptr<ClientConfigVO> ModelContext::clientConfig()
{
    return providers().clientConfig ? providers().clientConfig() : nullptr;
}

std::shared_ptr<ServerConfigVO> ModelContext::serverConfig()
{
    return providers().serverConfig ? providers().serverConfig() : nullptr;
}

QString ModelContext::fullpath()
{
    return providers().fullpath ? providers().fullpath() : QString();
}
