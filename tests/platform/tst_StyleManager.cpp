/*
 * Checks that styles kept by selector and property, whether set directly or read from a sheet,
 * come back as optional values. An unset style can therefore be told from a stored zero. The
 * manager is a singleton, so it is cleared after each case to keep styles from leaking into the
 * next.
 */
#include "platform/StyleManager.h"

#include <QtTest>

class TestStyleManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { StyleManager::instance().clear(); }

    void notSetIsNotZero()
    {
        auto &styles = StyleManager::instance();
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
        // The comment is skipped and the quotes around the icon path are dropped. The last
        // declaration of a block needs no semicolon, as blurX shows. An entry without a colon,
        // such as broken, is ignored and does not cost the block its other entries.
        styles.parseStyleSheet(u"/* glow */ .WindowGlowFilter { color: #336699; alfa: 0.5; blurX: 8 }\n"
                               u"global { errorIcon: \"icons/error.png\"; broken }");
        QCOMPARE(styles.getStyle(".WindowGlowFilter", "color")->toString(), QStringLiteral("#336699"));
        QCOMPARE(styles.getStyle(".WindowGlowFilter", "alfa")->toDouble(), 0.5);
        QCOMPARE(styles.getStyle(".WindowGlowFilter", "blurX")->toDouble(), 8.0);
        QCOMPARE(styles.getStyle("global", "errorIcon")->toString(), QStringLiteral("icons/error.png"));
        QVERIFY(!styles.hasStyle("global", "broken"));
    }
};

QTEST_GUILESS_MAIN(TestStyleManager)
#include "tst_StyleManager.moc"
