#pragma once

#include "platform/IProxy.h"

#include <memory>
#include <utility>

// Base proxy: a fixed name.
class Proxy : public IProxy
{
public:
    explicit Proxy(QString proxyName) : m_proxyName(std::move(proxyName)) {}
    QString getProxyName() const override { return m_proxyName; }

protected:
    // A callback for an answer that may come after the proxy is gone: it calls
    // f(proxy, answer...) while the proxy lives and does nothing after.
    //
    //     api->getUser(uri, whileAlive(weak_from_this(), [](UserProxy &self, const UserPtr &user) { ... }), ...);
    template<typename Self, typename F>
    static auto whileAlive(std::weak_ptr<Self> proxy, F f)
    {
        return [proxy = std::move(proxy), f = std::move(f)](auto &&...answer) {
            if (const std::shared_ptr<Self> self = proxy.lock())
                f(*self, std::forward<decltype(answer)>(answer)...);
        };
    }

private:
    QString m_proxyName;
};
