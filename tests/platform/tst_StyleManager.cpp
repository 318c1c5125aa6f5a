/*
 * Checks how StyleManager stores values by selector and property and how it reads style sheets.
 * Tests set values directly or parse a sheet, then look up what was kept and what must not be
 * there. The manager is one shared instance, so it is emptied after each test.
 */
#include "platform/StyleManager.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestStyleManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Styles left behind would make the checks for absent selectors in a later test or data row
    // fail.
    void cleanup() { StyleManager::instance().clear(); }

    void notSetIsNotZero()
    {
        auto &styles = StyleManager::instance();
        // Zero is a real value here. Code that tests the number instead of has_value() would take
        // a blur of 0 for a missing one.
        styles.setStyle(".WindowGlowFilter", "blurX", 0);
        QVERIFY(styles.getStyle(".WindowGlowFilter", "blurX").has_value());
        QCOMPARE(styles.getStyle(".WindowGlowFilter", "blurX")->toInt(), 0);
        QVERIFY(!styles.getStyle(".WindowGlowFilter", "blurY").has_value());
        QVERIFY(!styles.getStyle(".Other", "blurX").has_value());
        styles.clearStyle(".WindowGlowFilter", "blurX");
        QVERIFY(!styles.hasStyle(".WindowGlowFilter", "blurX"));
    }

    void readsStyleSheets()
    {
        auto &styles = StyleManager::instance();
        // Covers a leading comment, a last declaration without a semicolon, a quoted value that
        // loses its quotes, and a word without a colon, which is skipped without harming its
        // neighbour.
        styles.parseStyleSheet(u"/* glow */ .WindowGlowFilter { color: #336699; alfa: 0.5; blurX: 8 }\n"
                               u"global { errorIcon: \"icons/error.png\"; broken }");
        QCOMPARE(styles.getStyle(".WindowGlowFilter", "color")->toString(), QStringLiteral("#336699"));
        QCOMPARE(styles.getStyle(".WindowGlowFilter", "alfa")->toDouble(), 0.5);
        QCOMPARE(styles.getStyle(".WindowGlowFilter", "blurX")->toDouble(), 8.0);
        QCOMPARE(styles.getStyle("global", "errorIcon")->toString(), QStringLiteral("icons/error.png"));
        QVERIFY(!styles.hasStyle("global", "broken"));
    }

    // Sheets written loosely: what is read, as "selector|property|value", and selectors that
    // must not be read.
    void readsLooseSheets_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("no white space") << u"a{x:1}b{y:\"q\"}"_s << QStringList{u"a|x|1"_s, u"b|y|q"_s}
                                        << QStringList{};
        QTest::newRow("comment in a block")
            << u"a { x: 1; /* y: 2; */ z: 3 }"_s << QStringList{u"a|x|1"_s, u"a|z|3"_s} << QStringList{};
        QTest::newRow("comment before the brace")
            << u"a /* b */ { x: 1 }"_s << QStringList{u"a|x|1"_s} << QStringList{u"b"_s};
        QTest::newRow("comments back to back")
            << u"/**//* a { x: 1 } */b { y: 2 }"_s << QStringList{u"b|y|2"_s} << QStringList{u"a"_s};
        QTest::newRow("comment left open")
            << u"a { x: 1 } /* b { y: 2 }"_s << QStringList{u"a|x|1"_s, u"/* b|y|2"_s} << QStringList{u"b"_s};
        QTest::newRow("no selector") << u"{ x: 1 } b { y: 2 }"_s << QStringList{u"b|y|2"_s} << QStringList{u""_s};
        // A closing brace outside a block throws away the text before it, so b is the selector and
        // "a } b" is not.
        QTest::newRow("stray closing brace")
            << u"} a } b { y: 2 }"_s << QStringList{u"b|y|2"_s} << QStringList{u"a"_s, u"a } b"_s};
        // A block counts when its closing brace is found; b has none and leaves nothing behind,
        // not even the selector.
        QTest::newRow("block left open") << u"a { x: 1 } b { y: 2"_s << QStringList{u"a|x|1"_s} << QStringList{u"b"_s};
    }

    void readsLooseSheets()
    {
        QFETCH(QString, sheet);
        QFETCH(QStringList, read);
        QFETCH(QStringList, absent);
        auto &styles = StyleManager::instance();
        styles.parseStyleSheet(sheet);
        for (const QString &entry : read) {
            // The bar separates the three parts, so no selector, property or value in the rows may
            // contain one.
            const QStringList parts = entry.split(u'|');
            const auto value = styles.getStyle(parts[0], parts[1]);
            QVERIFY2(value.has_value(), qPrintable(entry));
            // Compared as text, so the rows need not say whether a value such as 1 was stored as a
            // number or a string.
            QCOMPARE(value->toString(), parts[2]);
        }
        for (const QString &selector : absent)
            QVERIFY2(!styles.hasSelector(selector), qPrintable(selector));
    }
};

QTEST_GUILESS_MAIN(TestStyleManager)
#include "tst_StyleManager.moc"
