#pragma once

#include "platform/IProxy.h"

// Base proxy: a fixed name.
class Proxy : public IProxy
{
public:
    explicit Proxy(QString proxyName) : m_proxyName(std::move(proxyName)) {}
    QString getProxyName() const override { return m_proxyName; }

private:
    QString m_proxyName;
};
