/*
 * Checks the ToolBox text formatters, and the lookups in lists and error replies, against fixed
 * inputs without a device or a window. Qt Test runs the private slots as tests; where a slot has a
 * twin ending in _data, the twin fills a table first and the test then runs once per row, fetching
 * its columns by name. Two small in-memory views serve the lookups: a plain list, and a filter on
 * it that maps its positions back to the list.
 */
#include "common/ToolBoxFormatters.h"
#include "platform/ICollectionView.h"
#include "platform/XmlElement.h"

#include <QtTest>

namespace {

// A list of slots, empty where the text is empty; filtered when a predicate is given.
class SlotList : public ICollectionView
{
public:
    explicit SlotList(QStringList items) : m_items(std::move(items)) {}
    qsizetype length() const override { return m_items.size(); }
    bool isEmptyAt(qsizetype i) const override { return m_items.at(i).isEmpty(); }
    // Public because FilteredSlots reads the texts, both to choose its items and to map a position
    // back.
    QStringList m_items;
};

// A view on a SlotList that holds it by reference, so the list must outlive the view. The
// positions that pass the predicate are worked out once, in the constructor; items added to the
// list later would not show up.
class FilteredSlots : public ICollectionView
{
public:
    FilteredSlots(const SlotList &source, std::function<bool(const QString &)> keep) : m_source(source)
    {
        for (qsizetype i = 0; i < source.length(); ++i) {
            if (keep(source.m_items[i]))
                m_map.append(i);
        }
    }
    qsizetype length() const override { return m_map.size(); }
    bool isEmptyAt(qsizetype i) const override { return m_source.isEmptyAt(m_map.at(i)); }
    const ICollectionView *source() const override { return &m_source; }
    qsizetype sourceIndexOf(qsizetype i) const override
    {
        // A position outside the view belongs to no source slot, which -1 reports. isEmptyAt has
        // no such check and needs a position within the view.
        if (i < 0 || i >= m_map.size())
            return -1;
        return m_source.m_items.indexOf(m_source.m_items[m_map[i]]);
    }

private:
    const SlotList &m_source;
    QList<qsizetype> m_map;
};

} // namespace

class TestToolBoxFormatters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatDuration_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        // Fractions are cut, not rounded: 59.9 stays at 59. Below an hour the hours read 00, and
        // from 3600 on they appear without padding: 3725 = 1 * 3600 + 2 * 60 + 5 gives 1:02:05.
        QTest::newRow("0") << 0.0 << "00:00:00";
        QTest::newRow("59") << 59.0 << "00:00:59";
        QTest::newRow("59.9") << 59.9 << "00:00:59";
        QTest::newRow("60") << 60.0 << "00:01:00";
        QTest::newRow("125") << 125.0 << "00:02:05";
        QTest::newRow("3599") << 3599.0 << "00:59:59";
        QTest::newRow("3600") << 3600.0 << "1:00:00";
        QTest::newRow("3660") << 3660.0 << "1:01:00";
        QTest::newRow("3725") << 3725.0 << "1:02:05";
        QTest::newRow("36000") << 36000.0 << "10:00:00";
    }
    void formatDuration()
    {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        QCOMPARE(ToolBox::formatDuration(seconds), expected);
    }

    void convertDuration()
    {
        // A null and an empty QString compare equal, so these checks ask for no text on blank or
        // non-numeric input without saying which of the two it is.
        QCOMPARE(ToolBox::convertDuration(""), QStringLiteral(""));
        QCOMPARE(ToolBox::convertDuration("125"), QStringLiteral("00:02:05"));
        QCOMPARE(ToolBox::convertDuration("abc"), QStringLiteral(""));
    }

    void convertSize_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("rounded");
        QTest::addColumn<QString>("expected");
        // The units step by 1024, with two decimals at most and no trailing zeros: 1536 / 1024 =
        // 1.5, and 1234567 / 1048576 = 1.177 becomes 1.18. Text that is not a number keeps its
        // wording and gets the B unit.
        QTest::newRow("1023") << "1023" << false << "1023B";
        QTest::newRow("1024") << "1024" << false << "1KB";
        QTest::newRow("1.5 KB") << "1536" << false << "1.5KB";
        QTest::newRow("1.5 KB rounded up") << "1536" << true << "2KB";
        QTest::newRow("two decimals") << "1234567" << false << "1.18MB";
        QTest::newRow("1 MB") << "1048576" << false << "1MB";
        QTest::newRow("GB") << "3221225472" << false << "3GB";
        QTest::newRow("TB") << "1099511627776" << false << "1TB";
        QTest::newRow("not a number") << "big" << false << "bigB";
    }
    void convertSize()
    {
        QFETCH(QString, size);
        QFETCH(bool, rounded);
        QFETCH(QString, expected);
        QCOMPARE(ToolBox::convertSize(size, rounded), expected);
    }

    void parseBoolean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // Case is ignored but blanks are not trimmed, so " true" is false.
        QTest::newRow("true") << "true" << true;
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("padded") << " true" << false;
    }
    void parseBoolean()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(ToolBox::parseBoolean(text), expected);
    }

    void datesAsUnixSeconds()
    {
        const QDateTime d = ToolBox::parseDate("1700000000");
        // Computed in qint64 because 1700000000 * 1000 does not fit a 32-bit int.
        QCOMPARE(d.toMSecsSinceEpoch(), qint64(1700000000) * 1000);
        QCOMPARE(ToolBox::serializeDate(d), QStringLiteral("1700000000"));
        // 1500 ms is 1.5 s: part of a second is kept as decimals, while the whole seconds above
        // come out without a decimal point.
        QCOMPARE(ToolBox::serializeDate(QDateTime::fromMSecsSinceEpoch(1500)), QStringLiteral("1.5"));
        QVERIFY(!ToolBox::parseDate("soon").isValid());
    }

    void smallFormatters()
    {
        QCOMPARE(ToolBox::exportCSV({"a", "b"}), QStringLiteral("a,b"));
        QCOMPARE(ToolBox::exportCSV({}), QStringLiteral(""));
        QCOMPARE(ToolBox::convertDateForService(QDate(2024, 3, 9)), QStringLiteral("2024-03-09"));
        QCOMPARE(ToolBox::convertType("image"), QStringLiteral("Photo"));
        // Only the last suffix counts, in upper case. A name without a dot, such as blob below,
        // falls back to plain File.
        QCOMPARE(ToolBox::convertType("x.tar.gz"), QStringLiteral("GZ File"));
        QCOMPARE(ToolBox::convertType("blob"), QStringLiteral("File"));
        // The input counts kilobytes, not bytes: 1048576 = 1024 * 1024 of them make 1 GB, and
        // 2147483648 = 2 * 1024^3 make 2 TB.
        QCOMPARE(ToolBox::convertDiskSize("1048576"), QStringLiteral("1GB"));
        QCOMPARE(ToolBox::convertDiskSize("2147483648"), QStringLiteral("2TB"));
    }

    // The players' times: the songs' and the positions of the music screen, the sliders' tips.
    void formatDurationShort_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // Unlike formatDuration, this leaves the hours out below 3600 and does not pad the leading
        // field. NaN and infinity need their own rows because converting them to an integer is
        // undefined in C++.
        QTest::newRow("0") << 0.0 << "0:00";
        QTest::newRow("5") << 5.0 << "0:05";
        QTest::newRow("59.9") << 59.9 << "0:59";
        QTest::newRow("65") << 65.0 << "1:05";
        QTest::newRow("125") << 125.0 << "2:05";
        QTest::newRow("an hour") << 3600.0 << "1:00:00";
        QTest::newRow("1:00:05") << 3605.0 << "1:00:05";
        QTest::newRow("1:02:05") << 3725.0 << "1:02:05";
        QTest::newRow("negative") << -3.0 << "0:00";
        QTest::newRow("not a number") << qQNaN() << "0:00";
        QTest::newRow("infinite") << qInf() << "0:00";
    }

    void formatDurationShort()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(ToolBox::formatDurationShort(seconds), text);
    }

    void firstNullItemIndex_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("count");
        QTest::addColumn<double>("expected");
        // The one empty slot sits at 4, and a range excludes start + count: 0 and 3 look at slots
        // 0 to 2 and miss it, 2 and 5 look at 2 to 6 and find it. A count of 0 finds nothing even
        // when it starts on the hole.
        QTest::newRow("before the hole") << 0.0 << 3.0 << -1.0;
        QTest::newRow("covers the hole") << 2.0 << 5.0 << 4.0;
        QTest::newRow("runs past the end") << 8.0 << 5.0 << -1.0;
        QTest::newRow("starts past the end") << 12.0 << 5.0 << -1.0;
        QTest::newRow("zero count") << 4.0 << 0.0 << -1.0;
    }
    void firstNullItemIndex()
    {
        QFETCH(double, start);
        QFETCH(double, count);
        QFETCH(double, expected);
        SlotList slots({"0", "1", "2", "3", "", "5", "6", "7", "8", "9"});
        QCOMPARE(ToolBox::firstNullItemIndex(start, count, slots), expected);
    }

    void firstNullItemIndexOnAFilteredView()
    {
        // Underlying: a0 b1 <empty> a3 <empty> b5; the view keeps the "a" items and the holes.
        SlotList slots({"a0", "b1", "", "a3", "", "b5"});
        // Keeps underlying slots 0, 2, 3 and 4, so the view reads a0, hole, a3, hole. The start is
        // a view position, while the count and the result are in underlying slots; hence 0 with a
        // count of 2 finds nothing although view position 1 is a hole.
        FilteredSlots onlyA(slots, [](const QString &s) { return s.isEmpty() || s.startsWith(u'a'); });
        QCOMPARE(onlyA.length(), 4);
        // From view position 2 (a3, underlying 3) over 2 underlying slots: the hole at 4.
        QCOMPARE(ToolBox::firstNullItemIndex(2, 2, onlyA), 4.0);
        // From view position 0 (underlying 0) over 2 slots: none.
        QCOMPARE(ToolBox::firstNullItemIndex(0, 2, onlyA), -1.0);
        // A start past the end of the view reports nothing instead of reading outside it.
        QCOMPARE(ToolBox::firstNullItemIndex(4, 10, onlyA), -1.0);
        QCOMPARE(ToolBox::firstNullItemIndex(40, 10, onlyA), -1.0);
    }

    void buildMarvossErrorsTakesDirectErrorChildrenInOrder()
    {
        // The error nested in item must not be picked up, which leaves five of the six. Leading
        // digits make the code: " 12abc" gives 12, while abc and a missing code give 0.
        auto reply = XmlElement::parse(R"(<reply>
            <error msg="expired" code="401"/>
            <item><error code="7"/></item>
            <error msg="release" code="15"/>
            <error code=" 12abc"/>
            <error msg="letters" code="abc"/>
            <error/>
        </reply>)");
        const MarvossErrors errors = ToolBox::buildMarvossErrors(reply);
        QCOMPARE(errors.size(), 5);
        QCOMPARE(errors[0].errorID(), 401);
        QCOMPARE(errors[0].message(), QStringLiteral("expired"));
        QCOMPARE(errors[0].getXML(), reply->children()[0]);
        QCOMPARE(errors[1].errorID(), 15);
        QCOMPARE(errors[2].errorID(), 12);
        QCOMPARE(errors[3].errorID(), 0);
        QCOMPARE(errors[4].errorID(), 0);
        QCOMPARE(errors[4].message(), QStringLiteral(""));
        // The comparison above would pass for a null string too; a missing msg has to give an
        // empty one that is not null.
        QVERIFY(!errors[4].message().isNull());
        // Only the children of the root are searched, not the root itself, and a null reply counts
        // as one without errors.
        QVERIFY(ToolBox::buildMarvossErrors(XmlElement::parse("<error code=\"1\"/>")).isEmpty());
        QVERIFY(ToolBox::buildMarvossErrors(nullptr).isEmpty());
    }

    void hasErrors()
    {
        const MarvossErrors errors{MarvossError("a", 403), MarvossError("b", 401)};
        QVERIFY(ToolBox::hasErrors(errors, {401}));
        // One shared code is enough: 500 matches neither error, but 403 does.
        QVERIFY(ToolBox::hasErrors(errors, {500, 403}));
        QVERIFY(!ToolBox::hasErrors(errors, {500}));
        QVERIFY(!ToolBox::hasErrors({}, {401, 403}));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below has to
// stay because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestToolBoxFormatters)
#include "tst_ToolBoxFormatters.moc"
