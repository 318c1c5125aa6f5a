/*
 * Checks the audio, video, image and document objects that wrap a file element. Getters interpret
 * the attribute text loosely, and changes go back into the element, so several tests compare the
 * XML itself and not just the getter. The cases cover number reading, tags, merging two objects
 * with updateVO, the playing position and the default pictures.
 */
#include "model/AudioVO.h"
#include "model/FileVO.h"
#include "model/ImageVO.h"
#include "model/VideoVO.h"

#include "model/ModelTestUtil.h"

#include <QTest>

#include <cmath>

class TestMediaAssetVO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dimensions_data();
    void dimensions();
    void videoNumbersNormaliseOnMerge();
    void songName();
    void tagsReadTrimmedAndWriteSplit();
    void emptyTagsWriteOneEmptyTag();
    void tagWithAmpersandRoundTrips();
    void mergeFromOtherKindKeepsOwnFields();
    void savedPosition_data();
    void savedPosition();
    void durationFormatted();
    void defaultPictures();
};

void TestMediaAssetVO::dimensions_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<double>("width"); // NaN for not-a-number
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("dimension");
    // Width and height are read as leading whole numbers: "640.5" and "640px" both give 640,
    // missing or empty text gives 0, and text without a leading digit gives NaN. "0x10" gives 0
    // because reading stops at the x. The dimension joins the raw texts instead, hence "640pxx
    // -2", and is empty when either one is missing or empty.
    QTest::newRow("both") << R"(width="640" height="480")" << 640.0 << 480.0 << "640x480";
    QTest::newRow("no height") << R"(width="640")" << 640.0 << 0.0 << "";
    QTest::newRow("empty width") << R"(width="" height="480")" << 0.0 << 480.0 << "";
    QTest::newRow("fraction") << R"(width="640.5" height="480")" << 640.0 << 480.0 << "640.5x480";
    QTest::newRow("letters after digits") << R"(width="640px" height=" -2")" << 640.0 << -2.0 << "640pxx -2";
    QTest::newRow("no number") << R"(width="wide" height="0x10")" << qQNaN() << 0.0 << "widex0x10";
}

void TestMediaAssetVO::dimensions()
{
    QFETCH(QString, attributes);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, dimension);
    const QByteArray text = "<file type=\"image\" " + attributes.toUtf8() + "/>";
    const auto photo = ImageVO::create(xml(QByteArray(text).constData()));
    const auto video = VideoVO::create(xml(QByteArray(text).constData()));
    for (double w : {photo->width(), video->width()}) {
        // NaN is not equal to itself, so this row needs std::isnan.
        if (std::isnan(width))
            QVERIFY(std::isnan(w));
        else
            QCOMPARE(w, width);
    }
    QCOMPARE(photo->height(), height);
    QCOMPARE(photo->dimension(), dimension);
    QCOMPARE(video->dimension(), dimension);
}

void TestMediaAssetVO::videoNumbersNormaliseOnMerge()
{
    const auto live = VideoVO::create(xml(R"(<file type="video" width="320"/>)"));
    live->updateVO(*VideoVO::create(xml(R"(<file type="video" width="640.5" codec="h264"/>)")));
    // The merge passes the width through its numeric getter, so "640.5" is stored as "640", while
    // the codec is taken over as text.
    QCOMPARE(live->getXML()->attribute(u"width"), QStringLiteral("640"));
    QCOMPARE(live->codec(), QStringLiteral("h264"));
}

void TestMediaAssetVO::songName()
{
    QCOMPARE(AudioVO::create(xml(R"(<file name="track01.mp3"/>)"))->songName(), QStringLiteral("track01.mp3"));
    QCOMPARE(AudioVO::create(xml(R"(<file name="track01.mp3" title="Blue"/>)"))->songName(), QStringLiteral("Blue"));
}

void TestMediaAssetVO::tagsReadTrimmedAndWriteSplit()
{
    const auto photo = ImageVO::create(xml(R"(<file type="image"><tags><tag>  sea </tag><tag>sun</tag></tags></file>)"));
    QCOMPARE(photo->tags(), QStringLiteral("sea, sun"));
    const auto e = photo->getXML();
    QCOMPARE(e->childrenNamed(u"tags").size(), size_t(1));
    const auto tags = e->firstChild(u"tags")->childrenNamed(u"tag");
    QCOMPARE(tags.size(), size_t(2));
    QCOMPARE(tags[0]->text(), QStringLiteral("sea"));
    // Tags are joined with a comma and a blank for reading but split at the comma alone for
    // writing. "sea, sun" therefore becomes "sea" and " sun"; the blank does no harm, since
    // reading trims each tag.
    QCOMPARE(tags[1]->text(), QStringLiteral(" sun"));
    QCOMPARE(photo->getXML()->childrenNamed(u"tags").size(), size_t(1)); // written again, not added
    // The names of the children do not matter when reading, and several tags elements are put
    // together in document order.
    photo->setXML(xml(R"(<file><tags><x>a</x></tags><tags><y>b</y></tags></file>)"));
    QCOMPARE(photo->tags(), QStringLiteral("a, b"));
}

void TestMediaAssetVO::emptyTagsWriteOneEmptyTag()
{
    const auto file = FileVO::create(xml(R"(<file type="document"/>)"));
    const auto tags = file->getXML()->firstChild(u"tags");
    // Splitting empty text still yields one piece, so a file without tags gets a tags element with
    // one empty child.
    QVERIFY(tags);
    QCOMPARE(tags->childCount(), 1);
    QCOMPARE(tags->children()[0]->text(), QString(""));
}

void TestMediaAssetVO::tagWithAmpersandRoundTrips()
{
    const auto file = FileVO::create();
    // The text holds a comma, an ampersand and angle brackets, so it must survive both the split
    // into two tags and one round of escaping and parsing.
    file->setTags("R&D, <b>");
    const QString written = file->getXML()->toXmlString();
    const auto again = FileVO::create(XmlElement::parse(written.toUtf8()));
    QCOMPARE(again->tags(), QStringLiteral("R&D, <b>"));
}

void TestMediaAssetVO::mergeFromOtherKindKeepsOwnFields()
{
    const auto photo = ImageVO::create(xml(R"(<file type="image" name="p" size="10" timeTaken="t" width="3" height="4"/>)"));
    // The video carries width, height and timeTaken as well, but a merge between different kinds
    // takes over just the shared fields, such as name and size.
    photo->updateVO(*VideoVO::create(xml(R"(<file type="video" name="v" size="20" width="99" height="98" timeTaken="x"/>)")));
    QCOMPARE(photo->name(), QStringLiteral("v"));
    QCOMPARE(photo->size(), QStringLiteral("20"));
    QCOMPARE(photo->taken(), QStringLiteral("t"));
    QCOMPARE(photo->width(), 3.0);
    QCOMPARE(photo->height(), 4.0);
}

void TestMediaAssetVO::savedPosition_data()
{
    QTest::addColumn<QString>("before"); // "<absent>" for none
    QTest::addColumn<double>("write");
    QTest::addColumn<QString>("stored"); // "<absent>" when nothing is written
    // A missing position reads as 0, so writing 0 counts as no change and leaves the element
    // alone. Over "15" the same write is a real change and is stored.
    QTest::newRow("zero on absent is an equal write") << "<absent>" << 0.0 << "<absent>";
    QTest::newRow("zero over 15") << "15" << 0.0 << "0";
    QTest::newRow("fraction") << "15" << 12.25 << "12.25";
}

void TestMediaAssetVO::savedPosition()
{
    QFETCH(QString, before);
    QFETCH(double, write);
    QFETCH(QString, stored);
    const auto song = AudioVO::create();
    // Set on the element directly, so that the starting value does not depend on the setter under
    // test.
    if (before != "<absent>")
        song->getXML()->setAttribute(u"savedPosition", before);
    song->setSavedPosition(write);
    if (stored == "<absent>")
        QVERIFY(!song->getXML()->hasAttribute(u"savedPosition"));
    else
        QCOMPARE(song->getXML()->attribute(u"savedPosition"), stored);
    QCOMPARE(song->savedPosition(), write);
    song->getXML()->setAttribute(u"savedPosition", u"later");
    QVERIFY(std::isnan(song->savedPosition()));
}

void TestMediaAssetVO::durationFormatted()
{
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds, with minutes and seconds
    // padded to two digits.
    QCOMPARE(AudioVO::create(xml(R"(<file playtimeSeconds="3725"/>)"))->durationFormatted(), QStringLiteral("1:02:05"));
    QCOMPARE(AudioVO::create(xml(R"(<file/>)"))->durationFormatted(), QString(""));
}

void TestMediaAssetVO::defaultPictures()
{
    const auto song = AudioVO::create();
    QCOMPARE(song->defaultThumbnailUrl(), QStringLiteral("/images/thumbnails/audio.png"));
    QCOMPARE(FileVO::create()->defaultWebviewUrl(), QStringLiteral("/images/webviews/document.png"));
    ChangeSpy spy(*song);
    song->setDefaultThumbnailUrl("/mine.png");
    QCOMPARE(song->defaultThumbnailUrl(), QStringLiteral("/mine.png"));
    // The two pictures are independent: replacing the thumbnail leaves the webview at the default
    // for its kind and raises one event.
    QCOMPARE(song->defaultWebviewUrl(), QStringLiteral("/images/webviews/audio.png"));
    QCOMPARE(spy.events.size(), size_t(1));
}

QTEST_GUILESS_MAIN(TestMediaAssetVO)
#include "tst_MediaAssetVO.moc"
