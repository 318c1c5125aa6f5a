/*
 * Checks the list a media screen plays from and the search results that can serve as such a list.
 * getNextSong takes the current source of the audio player, finds it in the collection's data
 * provider, which is a folder or a SearchResultsVO, and walks forward to the next song. The
 * collection therefore needs both a player and a source from its own list before it can answer.
 * The later tests cover SearchResultsVO alone: picking by type, marking matches and filtering the
 * view.
 */
#include "common/IMediaPlayer.h"
#include "model/AssetCache.h"
#include "model/AudioVO.h"
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "model/MediaCollectionVO.h"
#include "model/SearchResultsVO.h"
#include "model/VideoVO.h"
#include "remote/ToolBox.h"

#include "model/ModelTestUtil.h"
#include "shell/ShellTestDoubles.h"

#include <QTest>

namespace {

// A folder whose slots hold, by letter: a song, an empty slot (-), v a video, i a photo.
AssetVO::Ptr folderOf(const QString &slots)
{
    auto folder = FolderVO::create();
    int n = 0;
    for (QChar c : slots) {
        const auto e = xml("<file/>");
        // The number advances for empty slots too, so an href always matches its position: "a-va"
        // gives /s0, /s2 and /s3.
        e->setAttribute(u"href", QStringLiteral("/s%1").arg(n++));
        // The explicit casts give the branches one common type; shared pointers to different
        // classes could not be mixed in a conditional expression.
        AssetVO::Ptr child = c == u'a' ? AssetVO::Ptr(AudioVO::create(e))
            : c == u'v'                ? AssetVO::Ptr(VideoVO::create(e))
            : c == u'i'                ? AssetVO::Ptr(ImageVO::create(e))
                                       : nullptr;
        // An empty slot is added as a null child, so positions in the folder stay equal to
        // positions in the string.
        folder->addChild(child, false);
    }
    return folder;
}

} // namespace

class TestMediaCollectionVO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextSong_data();
    void nextSong();
    void nextSongInSearchResults();
    void withoutPlayerOrSong();
    void playerOutlivesItsHolder();
    void fieldsRaiseEvents();
    void resultsByType_data();
    void resultsByType();
    void matchMarks();
    void clientSideFilter();
};

void TestMediaCollectionVO::nextSong_data()
{
    QTest::addColumn<QString>("slots");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("next"); // -1 for none
    // From slot 0 the search passes the empty slot 1 and the video in slot 2 and stops at the song
    // in slot 3.
    QTest::newRow("skips empty and video") << "a-va" << 0 << 3;
    QTest::newRow("last song does not wrap") << "a-va" << 3 << -1;
    QTest::newRow("no song after") << "aiv" << 0 << -1;
}

void TestMediaCollectionVO::nextSong()
{
    QFETCH(QString, slots);
    QFETCH(int, current);
    QFETCH(int, next);
    const auto folder = folderOf(slots);
    MediaCollectionVO collection(folder);
    auto player = std::make_shared<FakeMediaPlayer>();
    player->setMediaSource(std::dynamic_pointer_cast<MultimediaAssetVO>(folder->getChildAt(current)));
    collection.setAudioPlayer(player);
    const auto song = collection.getNextSong();
    QCOMPARE(song, next < 0 ? nullptr : std::dynamic_pointer_cast<MultimediaAssetVO>(folder->getChildAt(next)));
}

void TestMediaCollectionVO::nextSongInSearchResults()
{
    const auto folder = folderOf("iaa");
    // The results hold the same child objects as the folder, so the song found can be compared by
    // pointer with the folder's child.
    auto results = std::make_shared<SearchResultsVO>(folder->getchildren()->toVector());
    MediaCollectionVO collection(results, folder->getChildAt(1), true);
    auto player = std::make_shared<FakeMediaPlayer>();
    player->setMediaSource(std::dynamic_pointer_cast<MultimediaAssetVO>(folder->getChildAt(1)));
    collection.setAudioPlayer(player);
    QCOMPARE(collection.getNextSong(), std::dynamic_pointer_cast<MultimediaAssetVO>(folder->getChildAt(2)));
    QCOMPARE(collection.list(), std::shared_ptr<AssetList>(results));
    QVERIFY(collection.autoStart());
}

void TestMediaCollectionVO::withoutPlayerOrSong()
{
    const auto folder = folderOf("aa");
    MediaCollectionVO collection(folder);
    QVERIFY(!collection.getNextSong());
    auto player = std::make_shared<FakeMediaPlayer>();
    collection.setAudioPlayer(player);
    QVERIFY(!collection.getNextSong());
    // A source that is not in the list gives no next song; the search does not fall back to the
    // first one.
    player->setMediaSource(AudioVO::create()); // a song of another list
    QVERIFY(!collection.getNextSong());
}

void TestMediaCollectionVO::playerOutlivesItsHolder()
{
    std::weak_ptr<FakeMediaPlayer> watch;
    auto kept = std::make_shared<MediaCollectionVO>(folderOf("a"));
    {
        auto player = std::make_shared<FakeMediaPlayer>();
        watch = player;
        kept->setAudioPlayer(player); // the music screen hands its engine over and goes
    }
    // The local pointer is gone, so the collection is now the sole owner. Setting the player to
    // null releases that last reference, and the weak pointer expires.
    QVERIFY(!watch.expired());
    kept->setAudioPlayer(nullptr);
    QVERIFY(watch.expired());
}

void TestMediaCollectionVO::fieldsRaiseEvents()
{
    MediaCollectionVO collection(folderOf("a"));
    ChangeSpy spy(collection);
    // autoStart is already false, so this write is an equal one and raises no event. The list
    // below has four names for five writes.
    collection.setAutoStart(false);
    collection.setAutoStart(true);
    collection.setStartAsset(collection.dataProviderAsset()->getChildAt(0));
    collection.setDataProvider(std::make_shared<SearchResultsVO>());
    collection.setAudioPlayer(std::make_shared<FakeMediaPlayer>());
    QCOMPARE(spy.properties(), QStringList({"autoStart", "startAsset", "dataProvider", "audioPlayer"}));
    // The provider is one of two kinds, and the getter for the other kind returns null; code that
    // expects a folder must allow for that.
    QVERIFY(!collection.dataProviderAsset());
    QVERIFY(collection.dataProviderResults());
}

void TestMediaCollectionVO::resultsByType_data()
{
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QStringList>("hrefs");
    QTest::newRow("songs only") << false << QStringList({"/2", "/4"});
    QTest::newRow("with folders") << true << QStringList({"/1", "/2", "/4"});
}

void TestMediaCollectionVO::resultsByType()
{
    QFETCH(bool, folders);
    QFETCH(QStringList, hrefs);
    SearchResultsVO results({ToolBox::buildAssetVO(xml(R"(<file type="folder" href="/1"/>)"), 0, false),
                             ToolBox::buildAssetVO(xml(R"(<file type="audio" href="/2"/>)"), 0, false),
                             ToolBox::buildAssetVO(xml(R"(<file type="image" href="/3"/>)"), 0, false),
                             ToolBox::buildAssetVO(xml(R"(<file type="audio" href="/4"/>)"), 0, false)});
    // The filter returns a list of its own and leaves the source at four items. Folders pass only
    // when the flag asks for them, whatever type is wanted.
    const auto songs = results.filterAssetsByType(AssetVO::AUDIO_TYPE, folders);
    QStringList got;
    for (const auto &item : songs->storedItems())
        got.append(item->href());
    QCOMPARE(got, hrefs);
    QCOMPARE(results.size(), 4);
    QCOMPARE(results.findAssetByHref("/3"), results.at(2));
    QVERIFY(!results.findAssetByHref("/9"));
}

void TestMediaCollectionVO::matchMarks()
{
    SearchResultsVO results({ToolBox::buildAssetVO(xml(R"(<file type="audio" href="/2" matchedFields="name"/>)"), 0, false),
                             ToolBox::buildAssetVO(xml(R"(<file type="image" href="/3" matchedFields="tags"/>)"), 0, false)});
    // The query has to be set before initAssets(), which writes it into the assets as their
    // matched keyword. clearAssets() empties both the keyword and the matched fields again.
    results.setQuery("beach");
    results.initAssets();
    QCOMPARE(results.at(1)->matchedKeyword(), QStringLiteral("beach"));
    QVERIFY(results.at(0)->isNameFieldMatched());
    results.clearAssets();
    QCOMPARE(results.at(0)->matchedFields(), QString(""));
    QCOMPARE(results.at(1)->matchedKeyword(), QString(""));
}

void TestMediaCollectionVO::clientSideFilter()
{
    SearchResultsVO results({ToolBox::buildAssetVO(xml(R"(<file type="audio" href="/1"/>)"), 0, false),
                             ToolBox::buildAssetVO(xml(R"(<file type="image" href="/2"/>)"), 0, false),
                             ToolBox::buildAssetVO(xml(R"(<file type="image" href="/3"/>)"), 0, false)});
    // The predicate checks for null first, since an asset list can hold empty slots.
    results.setFilterFunction([](const AssetVO::Ptr &a) { return a && a->type() == AssetVO::IMAGE_TYPE; });
    QCOMPARE(results.rowCount(), 3); // not applied before refresh
    results.refresh();
    QCOMPARE(results.rowCount(), 2);
    // viewAt() and rowCount() follow the filtered view, while at() and size() follow the stored
    // items: "/2" is first in the view but second in the results.
    QCOMPARE(results.viewAt(0)->href(), QStringLiteral("/2"));
    QCOMPARE(results.size(), 3); // the results lose nothing
    results.setFilterFunction(nullptr);
    // Removing the filter needs a refresh as well before the view shows all rows again.
    results.refresh();
    QCOMPARE(results.rowCount(), 3);
}

QTEST_GUILESS_MAIN(TestMediaCollectionVO)
#include "tst_MediaCollectionVO.moc"
