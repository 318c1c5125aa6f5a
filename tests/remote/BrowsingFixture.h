#pragma once

// The fake device with a signed-in user in the shell, and the library's nodes as the client
// holds them (shared through the identity map), for the browsing tests.

#include "model/AssetCache.h"
#include "model/AssetVO.h"
#include "model/UserVO.h"
#include "platform/HttpService.h"
#include "remote/RemoteStubBase.h"
#include "remote/ToolBox.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "support/FakeServerFixture.h"
#include "support/SignedInBus.h"

#include <QtTest>

#include <memory>

class BrowsingFixture
{
public:
    static inline const QString KEY = QStringLiteral("orvelle");
    static inline const QString MY_LIBRARY = FakeLibrary::FILES_ROOT + QStringLiteral("my-library");
    static inline const QString PHOTOS = MY_LIBRARY + QStringLiteral("/photos");
    static inline const QString HOLIDAY = PHOTOS + QStringLiteral("/holiday-2024");
    static inline const QString BEACH = HOLIDAY + QStringLiteral("/beach-jpg");
    static inline const QString MUSIC = MY_LIBRARY + QStringLiteral("/music");
    static inline const QString MORNING = MUSIC + QStringLiteral("/morning-tone-mp3");
    static inline const QString BEST_ALBUM = FakeLibrary::ALBUMS_ROOT + QStringLiteral("best-of-the-holiday");

    // A fresh client: no shell, no bus, no release, an empty identity map.
    static void reset()
    {
        FakeServerFixture::resetClientState();
        AssetCache::instance().dispose();
    }

    // Starts the device and signs the fixture's user in: session, release, user in the shell.
    bool start() { return m_bus.start({}, SignedInBus::Level::User); }

    // Waits for the client's requests to end, then drops the device.
    void stop()
    {
        if (m_bus.started())
            QVERIFY(m_bus.settle());
        QVERIFY(m_bus.stop());
    }

    FakeServerFixture &fixture() { return m_bus.servers(); }
    FakeDevice &device() { return m_bus.device(); }
    FakeHttpServer &server() { return m_bus.server(); }

    // A new record of the fixture's user, as the device describes it.
    std::shared_ptr<UserVO> deviceUser()
    {
        return std::make_shared<UserVO>(device().userElement(*device().account(FakeServerFixture::USER_NAME)));
    }

    // The client's shared node of a library href, as a first listing would have made it.
    template <typename T = AssetVO>
    std::shared_ptr<T> node(const QString &href)
    {
        const FakeAsset *asset = device().library().find(href);
        if (!asset)
            return nullptr;
        return std::dynamic_pointer_cast<T>(ToolBox::buildAssetVO(device().library().element(*asset)));
    }

    // The requests whose path is exactly this one.
    QList<FakeHttpRequest> requestsTo(const QString &path) const
    {
        return m_bus.device().server().requestsTo(QRegularExpression::escape(path));
    }

private:
    SignedInBus m_bus;
};
