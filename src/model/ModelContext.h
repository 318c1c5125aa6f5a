#pragma once

#include <QString>

#include <functional>
#include <memory>

class ClientConfigVO;
class ServerConfigVO;
class UserVO;

// What the records and their builders read of the shell state: the signed-in user, the two
// configurations and the base path of module URLs. The shell state service installs the
// providers; a provider that is not installed reads none.
class ModelContext
{
public:
    struct Providers
    {
        std::function<std::shared_ptr<UserVO>()> user = {};
        std::function<std::shared_ptr<ClientConfigVO>()> clientConfig = {};
        std::function<std::shared_ptr<ServerConfigVO>()> serverConfig = {};
        std::function<QString()> fullpath = {};
    };

    // Replaces every provider; default-constructed Providers remove them all.
    static void setProviders(Providers providers);

    static std::shared_ptr<UserVO> user();
    static std::shared_ptr<ClientConfigVO> clientConfig();
    static std::shared_ptr<ServerConfigVO> serverConfig();
    static QString fullpath();

    ModelContext() = delete;
};
