/*
 * Tests OvIconItemRenderer, a list row or tile with an icon, a label and a message: where its
 * texts come from, how it measures and lays out its parts, and how its icon moves from placeholder
 * to loaded picture. Items are mostly plain maps, and a counting loader records the requested URLs
 * and answers or fails when the test says so. Time comes from m_now through Clock, so the icon
 * delay passes when a test moves m_now on and then calls checkIconDelay(). The last test replaces
 * the loader with a real content cache over a fake fetcher.
 */
#include "model/FolderVO.h"
#include "model/ImageVO.h"
#include "platform/Clock.h"
#include "services/ImageLoadHandle.h"
#include "services/OvContentCache.h"
#include "ui/lists/OvIconItemRenderer.h"
#include "ui/skins/OvDensity.h"
#include "ui/skins/OvPictures.h"

#include "ui/KitTestSupport.h"

#include <QtTest>

namespace {
// In the units of the test clock. Tests move on by DELAY / 2 twice and expect to land exactly on
// DELAY, so it has to stay even, and it must be above 10 for the step of DELAY - 10.
const int DELAY = 300;

// Items and expectations both build their URLs here, so a request can be matched to its item by
// comparing strings.
QString urlOf(const QString &name)
{
    return QStringLiteral("http://device.test/api/2.0/rest/files/") + name + QStringLiteral("/thumbnail");
}

// Items are maps: the name and the icon URL.
QVariant item(const QString &name)
{
    return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("icon"), urlOf(name)}};
}

// Gives each name its own hue, so a test can tell whose placeholder is showing. The remainder is
// taken before the cast to int, which keeps the hue within 0 to 359. The trip through rgb() is
// needed because QColor's comparison also looks at the colour model: an HSV colour would not equal
// the RGB one read from a pixel.
QColor placeholderColour(const QVariant &item)
{
    return QColor(
        QColor::fromHsv(int(qHash(item.toMap().value(QStringLiteral("name")).toString()) % 360), 255, 255).rgb());
}

// The pictures are of one colour, so the middle pixel stands for the whole. Without an icon or an
// image the result is an invalid QColor, which equals none of the expected colours.
QColor shownColour(const OvBitmapImage *icon)
{
    const QImage image = icon ? icon->shownImage() : QImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}
} // namespace

class TestOvIconItemRenderer : public QObject
{
    Q_OBJECT

private:
    // Not put back between tests, so due times are compared with m_now plus an offset and never
    // with a fixed value.
    qint64 m_now = 1'000'000;
    std::unique_ptr<kittest::CountingLoader> m_loader;

    // The row uses the fixture's loader without owning it. Rows are local to a test and so are
    // gone before cleanup() destroys the loader.
    std::unique_ptr<OvIconItemRenderer> makeRow(bool placeholder = true)
    {
        auto r = std::make_unique<OvIconItemRenderer>();
        r->setIconContentLoader(m_loader.get());
        r->setLabelField(QStringLiteral("name"));
        r->setIconField(QStringLiteral("icon"));
        r->setIconWidth(80);
        r->setIconHeight(80);
        if (placeholder)
            r->setIconPlaceholderFunction([](const QVariant &i) { return kittest::solid(placeholderColour(i)); });
        r->resize(400, 96);
        return r;
    }

    // validateNow() carries out the pending update at once, so the caller can check texts, icon
    // and requests without running the event loop.
    void show(OvIconItemRenderer &r, const QVariant &data)
    {
        r.setData(data);
        r.validateNow();
    }

private Q_SLOTS:
    void init()
    {
        m_loader = std::make_unique<kittest::CountingLoader>();
        // The lambda reads m_now on each call, so moving the member on is enough to change the
        // time.
        Clock::setSource([this] { return m_now; });
    }
    void cleanup()
    {
        // The source refers to this object, so it is taken out of Clock after each test. The
        // density is put back here as well, so that a test that fails halfway does not leave its
        // own setting to the next one.
        Clock::setSource({});
        m_loader.reset();
        OvDensity::setApplicationDPI(0);
    }

    // The setup column is a small notation: "field:" is followed by the field name up to a space,
    // and the word "function" asks for a label function too. The part column says whether a label
    // widget should exist at all, which is not the same as an empty text: an item without the name
    // keeps an empty label, while an empty field removes it.
    void labelSources_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<bool>("part");
        QTest::addColumn<QString>("text");
        const QVariant named = QVariantMap{{QStringLiteral("name"), QStringLiteral("Beach.jpg")}};
        QTest::newRow("no field: the list's text") << "" << named << true << "From the list";
        QTest::newRow("empty field removes the label") << "field:" << named << false << "";
        QTest::newRow("field") << "field:name" << named << true << "Beach.jpg";
        QTest::newRow("function wins over the field") << "field:name function" << named << true << "fn Beach.jpg";
        QTest::newRow("item without the property") << "field:name" << QVariant(QVariantMap{}) << true << "";
        QTest::newRow("no item at all") << "field:name" << QVariant() << true << "";
    }

    void labelSources()
    {
        QFETCH(QString, setup);
        QFETCH(QVariant, data);
        QFETCH(bool, part);
        QFETCH(QString, text);
        OvIconItemRenderer r;
        r.setLabel(QStringLiteral("From the list"));
        // For "field:name function" the first cut gives "name function" and the second "name". For
        // "field:" the result is empty, and setLabelField is still called with it; that differs
        // from the first row, where the call is left out and the list's text stays.
        if (setup.contains(QLatin1String("field:")))
            r.setLabelField(setup.section(u':', 1).section(u' ', 0, 0));
        if (setup.contains(QLatin1String("function")))
            r.setLabelFunction([](const QVariant &i) -> QString {
                return QStringLiteral("fn ") + OvIconItemRenderer::itemField(i, QStringLiteral("name")).toString();
            });
        show(r, data);
        QCOMPARE(r.labelDisplay() != nullptr, part);
        QCOMPARE(r.labelText(), text);
        if (part)
            QCOMPARE(r.labelDisplay()->text(), text);
    }

    // The four paddings differ, so a mixed-up side would show in the sum. The gaps are set to
    // values that must not count, as there is nothing beside or below the icon: the result is 117
    // by 115.
    void aTileWithoutTextsMeasuresTheIconAndThePaddings()
    {
        OvIconItemRenderer r;
        r.setStyleValue(QStringLiteral("paddingLeft"), 3);
        r.setStyleValue(QStringLiteral("paddingRight"), 5);
        r.setStyleValue(QStringLiteral("paddingTop"), 2);
        r.setStyleValue(QStringLiteral("paddingBottom"), 4);
        r.setStyleValue(QStringLiteral("horizontalGap"), 11);
        r.setStyleValue(QStringLiteral("verticalGap"), 13);
        r.setLabelField(QString());
        r.setMessageField(QString());
        r.setIconFunction([](const QVariant &) { return OvImageSource(kittest::solid(Qt::red)); });
        r.setIconWidth(109);
        r.setIconHeight(109);
        show(r, QVariant(1));
        QVERIFY(!r.labelDisplay() && !r.messageDisplay());
        QCOMPARE(r.sizeHint(), QSize(3 + 109 + 5, 2 + 109 + 4));
    }

    void aRowMeasuresIconGapAndTexts_data()
    {
        QTest::addColumn<QString>("message");
        // The three messages cover texts shorter than the icon, no message line at all, and a text
        // long enough to wrap until it is taller than the icon.
        QTest::newRow("label and message") << "File type image   Size 12 KB";
        QTest::newRow("empty message: no vertical gap") << "";
        QTest::newRow("tall message") << "one two three four five six seven eight nine ten eleven twelve thirteen";
    }

    void aRowMeasuresIconGapAndTexts()
    {
        QFETCH(QString, message);
        // Fixes the density, so the pixel values below do not depend on the screen the test runs
        // on.
        OvDensity::setApplicationDPI(160);
        OvIconItemRenderer r;
        for (const char *p : {"paddingLeft", "paddingRight", "paddingTop", "paddingBottom"})
            r.setStyleValue(QString::fromLatin1(p), 6);
        r.setStyleValue(QStringLiteral("horizontalGap"), 10);
        r.setStyleValue(QStringLiteral("verticalGap"), 4);
        r.setStyleValue(QStringLiteral("fontSize"), 30);
        r.setLabelField(QStringLiteral("name"));
        r.setMessageFunction([message](const QVariant &) { return message; });
        r.setIconFunction([](const QVariant &) { return OvImageSource(kittest::solid(Qt::red)); });
        r.setIconWidth(80);
        r.setIconHeight(80);
        r.resize(0, 0); // no column yet: the message keeps its first measuring width
        show(r, QVariantMap{{QStringLiteral("name"), QStringLiteral("Harbour at dawn.jpg")}});
        QCOMPARE(r.messageMeasuringWidth(), 320);
        const QSize label = r.labelDisplay()->preferredSize();
        // Comes to 22, so the message is measured in the 320 - 22 - 80 = 218 pixels left beside
        // the icon.
        const int hspace = 6 + 6 + 10; // two parts: one gap
        const QSize text = message.isEmpty() ? QSize(0, 0) : r.messageDisplay()->preferredSize(320 - hspace - 80);
        const int vgap = message.isEmpty() ? 0 : 4;
        const QSize hint = r.sizeHint();
        QCOMPARE(hint.width(), 6 + 80 + 10 + qMax(label.width(), text.width()) + 6);
        // The taller of icon and text block decides. When the texts stay within 80 pixels the row
        // is 6 + 80 + 6 = 92 high.
        QCOMPARE(hint.height(), 6 + qMax(80, label.height() + text.height() + vgap) + 6);
        QVERIFY(hint.height() >= 44);
        // Of the three messages just the tall one is longer than 40 characters. It must push the
        // row above the 92 pixels that the icon alone needs.
        if (message.size() > 40)
            QVERIFY(hint.height() > 6 + 80 + 6);

        // Laid out: the icon at the left, centred; the texts in the column right of it.
        r.resize(hint);
        r.layoutContents(hint.width(), hint.height());
        // Adding 0.5 before floor rounds a half upwards. In a row 101 high, 9 pixels are free
        // around the icon, so its top is at 6 + 4.5 + 0.5 = 11.
        QCOMPARE(r.iconGeometry(), QRect(6, int(std::floor(6 + 0.5 * (hint.height() - 12 - 80) + 0.5)), 80, 80));
        QCOMPARE(r.labelDisplay()->geometry().left(), 6 + 80 + 10);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1 before the gap.
        if (!message.isEmpty())
            QCOMPARE(r.messageDisplay()->geometry().top(), r.labelDisplay()->geometry().bottom() + 1 + vgap);
        // Layout replaces the first measuring width with the real one, but with an empty message
        // nothing is measured and 320 stays.
        QCOMPARE(r.messageMeasuringWidth(), message.isEmpty() ? 320 : hint.width());
    }

    void withoutADelayThePlaceholderAndTheURLComeInOnePass()
    {
        auto r = makeRow();
        show(*r, item(QStringLiteral("a")));
        QCOMPARE(m_loader->requested, QStringList{urlOf("a")});
        QCOMPARE(shownColour(r->iconDisplay()), placeholderColour(item(QStringLiteral("a"))));
        // Nothing is left waiting: without a delay the URL goes to the loader in the same pass
        // that shows the placeholder.
        QVERIFY(r->pendingIconSource().isNone());
        QVERIFY(m_loader->answer(urlOf("a"), Qt::blue));
        // The answer does not reach the icon within the call, so the test waits for the status to
        // change before it looks at the colour.
        QVERIFY(kittest::waitUntil([&] { return r->iconDisplay()->status() == OvBitmapImage::Status::Ready; }));
        QCOMPARE(shownColour(r->iconDisplay()), QColor(Qt::blue));
    }

    void aNewURLWithinTheDelayRestartsItAndTheFirstIsNeverAskedFor()
    {
        auto r = makeRow();
        r->setStyleValue(QStringLiteral("iconDelay"), DELAY);
        show(*r, item(QStringLiteral("a")));
        QVERIFY(m_loader->requested.isEmpty());
        QCOMPARE(shownColour(r->iconDisplay()), placeholderColour(item(QStringLiteral("a"))));
        QCOMPARE(r->iconDelayDue(), m_now + DELAY);

        m_now += DELAY / 2;
        show(*r, item(QStringLiteral("b")));
        QCOMPARE(shownColour(r->iconDisplay()), placeholderColour(item(QStringLiteral("b"))));
        // Counted from the start, a was due at 300. Showing b at 150 moves the due time to 450, so
        // the check at 300 asks for nothing and the one at 450 asks for b alone.
        QCOMPARE(r->iconDelayDue(), m_now + DELAY);
        m_now += DELAY / 2; // a's delay would end now
        r->checkIconDelay();
        QVERIFY(m_loader->requested.isEmpty());
        m_now += DELAY / 2;
        r->checkIconDelay();
        QCOMPARE(m_loader->requested, QStringList{urlOf("b")});
        QVERIFY(r->pendingIconSource().isNone());
    }

    void theSameURLAgainLetsTheDelayRunOn()
    {
        auto r = makeRow();
        r->setStyleValue(QStringLiteral("iconDelay"), DELAY);
        show(*r, item(QStringLiteral("a")));
        const qint64 due = r->iconDelayDue();
        m_now += DELAY - 10;
        show(*r, item(QStringLiteral("a")));
        // Showing the same item again at 290 leaves the due time at 300. If each update started
        // the delay afresh, a row updated often enough would never load its picture.
        QCOMPARE(r->iconDelayDue(), due);
        m_now += 10;
        r->checkIconDelay();
        QCOMPARE(m_loader->requested, QStringList{urlOf("a")});
    }

    void theDelayEndingOutOfLayoutDropsTheURLAndKeepsThePlaceholder()
    {
        auto r = makeRow();
        r->setStyleValue(QStringLiteral("iconDelay"), DELAY);
        show(*r, item(QStringLiteral("a")));
        r->setIncludeInLayout(false);
        m_now += DELAY;
        r->checkIconDelay();
        QVERIFY(m_loader->requested.isEmpty());
        // The URL is dropped and not kept for later, so the row has no source waiting while it is
        // out of the layout.
        QVERIFY(r->pendingIconSource().isNone());
        QCOMPARE(shownColour(r->iconDisplay()), placeholderColour(item(QStringLiteral("a"))));

        // Back in the layout with the same item: placeholder and delay from the start.
        r->setIncludeInLayout(true);
        show(*r, item(QStringLiteral("a")));
        QCOMPARE(r->iconDelayDue(), m_now + DELAY);
        m_now += DELAY;
        r->checkIconDelay();
        QCOMPARE(m_loader->requested, QStringList{urlOf("a")});
    }

    void aPictureAtHandWhileAURLWaitsShowsAtOnceAndTheURLNeverGoes()
    {
        auto r = makeRow();
        r->setStyleValue(QStringLiteral("iconDelay"), DELAY);
        // Gives a finished picture for the item named "folder" and a URL for the others, so one
        // row can go from a waiting URL to a picture that needs no load.
        r->setIconFunction([](const QVariant &i) {
            const QString name = i.toMap().value(QStringLiteral("name")).toString();
            return name == QLatin1String("folder") ? OvImageSource(kittest::solid(Qt::darkYellow))
                                                   : OvImageSource::url(urlOf(name));
        });
        show(*r, item(QStringLiteral("a")));
        show(*r, item(QStringLiteral("folder")));
        QCOMPARE(shownColour(r->iconDisplay()), QColor(Qt::darkYellow));
        // Well past the time at which a was due. A leftover delay would ask for a's URL now and
        // later put its picture over the folder's.
        m_now += 2 * DELAY;
        r->checkIconDelay();
        QVERIFY(m_loader->requested.isEmpty());
    }

    void withoutAPlaceholderTheIconIsEmptyUntilThePictureArrives()
    {
        auto r = makeRow(false);
        show(*r, item(QStringLiteral("a")));
        // The row was made without a placeholder function, so there is nothing to show while the
        // request is open.
        QVERIFY(!r->iconDisplay()->hasPicture());
        QVERIFY(m_loader->answer(urlOf("a"), Qt::green));
        QVERIFY(kittest::waitUntil([&] { return r->iconDisplay()->hasPicture(); }));
        QCOMPARE(shownColour(r->iconDisplay()), QColor(Qt::green));
    }

    void aFailedLoadLeavesThePlaceholderOrTheBrokenPicture_data()
    {
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("with a placeholder") << true;
        QTest::newRow("without one") << false;
    }

    void aFailedLoadLeavesThePlaceholderOrTheBrokenPicture()
    {
        QFETCH(bool, placeholder);
        auto r = makeRow(placeholder);
        show(*r, item(QStringLiteral("a")));
        QVERIFY(m_loader->fail(urlOf("a")));
        QVERIFY(kittest::waitUntil([&] { return r->iconDisplay()->status() == OvBitmapImage::Status::Failed; }));
        // A failed load must still leave something to show, in either row of the data.
        QVERIFY(r->iconDisplay()->hasPicture());
        const QImage shown = r->iconDisplay()->shownImage();
        if (placeholder)
            QCOMPARE(shownColour(r->iconDisplay()), placeholderColour(item(QStringLiteral("a"))));
        else
            QCOMPARE(shown, OvPictures::brokenImage().toImage());
        // And it is drawn: the icon's box is not the background.
        const QImage shot = kittest::renderOver(*r, Qt::white);
        // Reading a rendered pixel catches a picture that is set but not painted. The placeholder
        // colours are fully saturated, so none of them could pass for the white behind.
        QVERIFY(shot.pixelColor(r->iconGeometry().center()) != QColor(Qt::white));
    }

    void aPictureTheCacheHoldsSkipsTheDelay()
    {
        // Declared before the cache, so the folder outlives it.
        cachetest::CacheFolder folder;
        QVERIFY(folder.isValid());
        auto fetcher = std::make_shared<FakeByteFetcher>();
        fetcher->responder = [](const QString &) { return FakeByteFetcher::ok(cachetest::pictureBytes(Qt::magenta)); };
        OvContentCache::Settings settings;
        settings.enableQueueing = false;
        {
            OvContentCache cache(fetcher, settings);
            const ContentRequest first = cache.load(urlOf("a"));
            // The load has to be over before the row asks, or the picture would not be held yet
            // and the delay would apply.
            QVERIFY(cachetest::loadEnded(first.handle));
            auto r = makeRow();
            // Replaces the counting loader that makeRow() set. The row is declared after the cache
            // and so is destroyed before it, and never holds a pointer to a cache that is gone.
            r->setIconContentLoader(&cache);
            r->setStyleValue(QStringLiteral("iconDelay"), DELAY);
            show(*r, item(QStringLiteral("a")));
            // The delay is set, yet nothing waits, and the colour is the fetched magenta and not
            // the placeholder of a.
            QVERIFY(r->pendingIconSource().isNone());
            QCOMPARE(shownColour(r->iconDisplay()), QColor(Qt::magenta));
            // One not held waits.
            show(*r, item(QStringLiteral("b")));
            QVERIFY(!r->pendingIconSource().isNone());
            // One fetch in all: the row got a from the cache, and b is still waiting out its
            // delay.
            QCOMPARE(fetcher->fetched, QStringList{urlOf("a")});
        }
        // Comes after the inner block, when the cache is already gone, and before the folder goes
        // out of scope.
        QVERIFY(cachetest::diskSettled());
    }
};

QTEST_MAIN(TestOvIconItemRenderer)
#include "tst_OvIconItemRenderer.moc"
