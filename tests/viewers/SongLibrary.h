#pragma once

// Fake libraries for the music tests: a media source, its folders and MP3 songs.

#include "fakes/FakeLibrary.h"
#include "platform/HttpService.h"
#include "remote/ToolBox.h"
#include "support/FakeServerFixture.h"

#include <QString>
#include <QtTest>

#include <memory>

namespace SongLibrary {

// A media-source root of that name; its href.
inline QString addSource(FakeLibrary &lib, const QString &name)
{
    FakeAsset root;
    root.name = name;
    root.type = QStringLiteral("folder");
    root.mediaSourceId = QStringLiteral("MyLibrary");
    return lib.add({}, root).href;
}

inline QString addFolder(FakeLibrary &lib, const QString &parentHref, const QString &name)
{
    FakeAsset folder;
    folder.name = name;
    folder.type = QStringLiteral("folder");
    return lib.add(parentHref, folder).href;
}

// "<title>.mp3", an MP3 of that length whose tone the seed picks; its href.
inline QString addSong(FakeLibrary &lib, const QString &parentHref, const QString &title, double seconds, int seed = 0,
                       const QString &artist = {})
{
    FakeAsset a;
    a.name = title + QStringLiteral(".mp3");
    a.type = QStringLiteral("audio");
    a.mimeType = QStringLiteral("audio/mpeg");
    a.format = QStringLiteral("MP3");
    a.seconds = seconds;
    a.seed = seed;
    a.title = title;
    a.artist = artist;
    return lib.add(parentHref, a).href;
}

} // namespace SongLibrary

// A fake device with the client signed in to it, serving one song. The test makes it in its
// init() and drops it in cleanup(), once the client's requests have ended.
class OneSongDevice
{
public:
    bool start(double seconds, QString *error)
    {
        fixture = FakeServerFixture::signedInDevice(error);
        if (!fixture)
            return false;
        FakeLibrary lib;
        href = SongLibrary::addSong(lib, SongLibrary::addSource(lib, QStringLiteral("Music")),
                                                                QStringLiteral("song"), seconds);
        fixture->device().setLibrary(lib);
        return true;
    }
    ~OneSongDevice()
    {
        (void)QTest::qWaitFor([] { return HttpService::instance().activeCount() == 0; }, 10000);
        fixture.reset();
        FakeServerFixture::resetClientState();
    }

    FakeHttpServer &server() { return fixture->device().server(); }
    // The song's stream, with the session id.
    QString url() const { return ToolBox::buildURL(href + QStringLiteral("/src")); }

    std::unique_ptr<FakeServerFixture> fixture;
    QString href;
};
