/*
 * Checks how the shell moves background music on when a player reports the end of a song. The
 * tests wrap the folder in a collection with a FakeMediaPlayer, hand it to ModuleShell as the
 * playing collection and emit playbackComplete themselves. The player's log and media source then
 * show whether the shell reacted. No event loop runs in between, so the shell has to react within
 * the emit.
 */
#include "model/AssetCache.h"
#include "model/AssetVO.h"
#include "model/MediaCollectionVO.h"
#include "model/MultimediaAssetVO.h"
#include "remote/ToolBox.h"
#include "shell/ModuleShell.h"

#include "shell/ShellTestDoubles.h"

#include <QtTest>

// A folder of: song a, video v, song b.
class TestBackgroundPlayback : public QObject
{
    Q_OBJECT

private:
    AssetVO::Ptr m_folder;

    // Null when the child is not a MultimediaAssetVO. init() checks this for both songs before a
    // test relies on them.
    std::shared_ptr<MultimediaAssetVO> child(int i) const
    {
        return std::dynamic_pointer_cast<MultimediaAssetVO>(m_folder->getChildAt(i));
    }

    // Builds a collection whose player stands at child `current`. The log is cleared last, because
    // setMediaSource() has just written to it and the tests want only the shell's calls.
    std::shared_ptr<MediaCollectionVO> playing(const std::shared_ptr<FakeMediaPlayer> &player, int current)
    {
        auto collection = std::make_shared<MediaCollectionVO>(m_folder);
        collection->setAudioPlayer(player);
        player->setMediaSource(child(current));
        player->calls.clear();
        return collection;
    }

private Q_SLOTS:
    void init()
    {
        // The video lies between the songs so that skipping it shows: after child 0 the next song
        // is child 2, not child 1.
        const QByteArray xml = R"(<file href="/f" type="folder" name="f" count="3">
            <file href="/f/a" type="audio" name="a"/>
            <file href="/f/v" type="video" name="v"/>
            <file href="/f/b" type="audio" name="b"/>
        </file>)";
        m_folder = ToolBox::buildAssetVO(XmlElement::parse(xml), 0, false);
        QVERIFY(m_folder);
        QVERIFY(child(0) && child(2));
    }

    void cleanup()
    {
        // The shell can still hold the last collection, and with it the folder, so it goes first.
        ModuleShell::resetInstance();
        AssetCache::instance().dispose();
        m_folder.reset();
    }

    void aCompletedSongMovesToTheNextSong()
    {
        auto player = std::make_shared<FakeMediaPlayer>();
        ModuleShell::getInstance()->setPlayingAudioCollection(playing(player, 0));
        Q_EMIT player->playbackComplete();
        QCOMPARE(player->calls, (QStringList{"stop", "mediaSource", "playback"}));
        QCOMPARE(player->mediaSource(), child(2));
    }

    void theLastSongEndsPlaybackWithoutWrapping()
    {
        auto player = std::make_shared<FakeMediaPlayer>();
        auto collection = playing(player, 2);
        ModuleShell::getInstance()->setPlayingAudioCollection(collection);
        Q_EMIT player->playbackComplete();
        // An empty log means that not even a stop was sent. The finished collection also stays
        // registered as the playing one.
        QVERIFY(player->calls.isEmpty());
        QCOMPARE(player->mediaSource(), child(2));
        QCOMPARE(ModuleShell::getInstance()->playingAudioCollection(), collection);
    }

    void aCompletionWithoutAPlayingCollectionDoesNothing()
    {
        auto player = std::make_shared<FakeMediaPlayer>();
        ModuleShell::getInstance()->setPlayingAudioCollection(playing(player, 0));
        // The local pointer keeps the player alive, so a connection left behind would show up in
        // its log.
        ModuleShell::getInstance()->setPlayingAudioCollection(nullptr);
        Q_EMIT player->playbackComplete();
        QVERIFY(player->calls.isEmpty());
    }

    void aNewCollectionFirstStopsListeningToTheOldPlayer()
    {
        auto oldPlayer = std::make_shared<FakeMediaPlayer>();
        auto newPlayer = std::make_shared<FakeMediaPlayer>();
        ModuleShell::getInstance()->setPlayingAudioCollection(playing(oldPlayer, 0));
        ModuleShell::getInstance()->setPlayingAudioCollection(playing(newPlayer, 0));
        Q_EMIT oldPlayer->playbackComplete();
        QVERIFY(oldPlayer->calls.isEmpty());
        QVERIFY(newPlayer->calls.isEmpty());
        // Proves that the silence above came from dropping the old player and not from a shell
        // that listens to neither.
        Q_EMIT newPlayer->playbackComplete();
        QCOMPARE(newPlayer->mediaSource(), child(2));
    }
};

QTEST_GUILESS_MAIN(TestBackgroundPlayback)
#include "tst_BackgroundPlayback.moc"
