/*
 * Checks how OvLabelItemRenderer paints its background, sizes itself and places its label. The
 * fill test sets styles and flags, renders over BACKDROP and compares pixels with the expected
 * fill, darkened where the black gradient lies on it. The layout tests set label, padding and
 * size, call layoutContents() by hand and then read the label's geometry. The density set by the
 * height test is shared by the whole application, so cleanup() puts it back.
 */
#include "ui/lists/OvLabelItemRenderer.h"
#include "ui/skins/OvDensity.h"

#include "ui/KitTestSupport.h"

#include <QtTest>

namespace {
class Renderer : public OvLabelItemRenderer
{
public:
    using OvLabelItemRenderer::setDown;
    using OvLabelItemRenderer::setHovered;
};

const QColor BACKDROP(0x12, 0x34, 0x56);
// All three channels are above zero, so darkening shows in each: 200 becomes 160 under 0.2 black
// and 180 under 0.1.
const QColor SELECTION(200, 200, 200);
const QColor DOWN(Qt::red);
const QColor ROLL_OVER(Qt::green);
const QColor FIRST(Qt::yellow);
const QColor SECOND(Qt::cyan);

// What c looks like under black of the given alpha: each channel is scaled by 1 - alpha and
// rounded to the nearest integer. BACKDROP's red of 18 at 0.2 gives 14.4, so 14.
QColor darkened(const QColor &c, double alpha)
{
    return QColor(int(c.red() * (1 - alpha) + 0.5), int(c.green() * (1 - alpha) + 0.5),
                  int(c.blue() * (1 - alpha) + 0.5));
}
} // namespace

class TestOvLabelItemRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, failed ones too, so a density set in one can't
    // change the sizes measured in the next.
    void cleanup() { OvDensity::setApplicationDPI(0); }

    // fill is the colour beneath the gradient and overlay tells whether the gradient is drawn. In
    // these rows down or selected brings it; hover or caret without them does not.
    void fillAndOverlay_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("downStyle");
        QTest::addColumn<int>("alternating");
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("overlay");
        QTest::newRow("pressed and selected, no downColor") << "down selected" << false << 0 << 0 << SELECTION << true;
        QTest::newRow("pressed and selected, downColor") << "down selected" << true << 0 << 0 << DOWN << true;
        QTest::newRow("selected") << "selected hovered" << false << 0 << 0 << SELECTION << true;
        // Hover beats both the caret and the alternating colour, which would be FIRST for item 0.
        QTest::newRow("hovered, no gradient") << "hovered caret" << false << 2 << 0 << ROLL_OVER << false;
        // The caret fills the whole row with selectionColor, in place of the SECOND that item 1
        // would get, and draws no outline.
        QTest::newRow("caret alone fills") << "caret" << false << 2 << 1 << SELECTION << false;
        // Without downColor a press shows through the gradient alone, laid over whatever fill the
        // row already had.
        QTest::newRow("pressed keeps its alternating fill") << "down" << false << 2 << 1 << SECOND << true;
        QTest::newRow("pressed keeps its transparent fill") << "down" << false << 0 << 0 << BACKDROP << true;
        QTest::newRow("one alternating colour is transparent") << "" << false << 1 << 2 << BACKDROP << false;
        QTest::newRow("two colours, item 2") << "" << false << 2 << 2 << FIRST << false;
        QTest::newRow("two colours, item 5") << "" << false << 2 << 5 << SECOND << false;
    }

    void fillAndOverlay()
    {
        QFETCH(QString, flags);
        QFETCH(bool, downStyle);
        QFETCH(int, alternating);
        QFETCH(int, index);
        QFETCH(QColor, fill);
        QFETCH(bool, overlay);
        Renderer r;
        // A height of 101 puts the last pixel row at y = 100 and the exact middle at y = 50, where
        // the gradient is halfway between 0.2 and 0.1, so 0.15.
        r.resize(40, 101);
        r.setStyleValue(QStringLiteral("selectionColor"), SELECTION.name());
        r.setStyleValue(QStringLiteral("rollOverColor"), ROLL_OVER.name());
        if (downStyle)
            r.setStyleValue(QStringLiteral("downColor"), DOWN.name());
        // The two colours are joined with a blank after the comma, so the style value has to be
        // understood with it.
        if (alternating)
            r.setStyleValue(QStringLiteral("alternatingItemColors"),
                alternating == 1 ? FIRST.name() : QString(FIRST.name() + QStringLiteral(", ") + SECOND.name()));
        r.setItemIndex(index);
        r.setDown(flags.contains(QLatin1String("down")));
        r.setSelected(flags.contains(QLatin1String("selected")));
        r.setHovered(flags.contains(QLatin1String("hovered")));
        r.setShowsCaret(flags.contains(QLatin1String("caret")));
        QCOMPARE(r.showsOverlay(), overlay);
        const QImage shot = kittest::renderOver(r, BACKDROP);
        // No outline: the edge is the fill too. The gradient: 0.2 black at the top, 0.1 at the bottom.
        const QColor top = overlay ? darkened(fill, 0.2) : fill;
        const QColor bottom = overlay ? darkened(fill, 0.1) : fill;
        QVERIFY2(kittest::sameColor(shot.pixel(0, 0), top, 2), qPrintable(shot.pixelColor(0, 0).name()));
        QVERIFY2(kittest::sameColor(shot.pixel(20, 100), bottom, 2), qPrintable(shot.pixelColor(20, 100).name()));
        QVERIFY(kittest::sameColor(shot.pixel(20, 50), overlay ? darkened(fill, 0.15) : fill, 3));
    }

    // Heights follow from 44 at 160: 44 * 240 / 160 = 66 and 44 * 320 / 160 = 88. 120 isn't scaled
    // down to 33 but falls back to 44.
    void minimumHeightByDensity_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("height");
        QTest::newRow("320") << 320 << 88;
        QTest::newRow("240") << 240 << 66;
        QTest::newRow("160") << 160 << 44;
        QTest::newRow("any other") << 120 << 44;
    }

    void minimumHeightByDensity()
    {
        QFETCH(int, dpi);
        QFETCH(int, height);
        // Set before the renderer is built, so the renderer finds the density already in place.
        OvDensity::setApplicationDPI(dpi);
        Renderer r;
        QCOMPARE(r.applicationDPI(), dpi);
        QCOMPARE(r.minimumHeight(), height);
        QCOMPARE(r.sizeHint().height(), height);
    }

    void aLabelTooWideIsCutAndGetsItsTextBackWhenTheRowWidens()
    {
        Renderer r;
        r.setStyleValue(QStringLiteral("paddingLeft"), 10);
        r.setStyleValue(QStringLiteral("paddingRight"), 10);
        const QString text = QStringLiteral("A rather long name of a holiday photo.jpg");
        r.setLabel(text);
        // The width of the uncut text, from which the widths below are derived. The renderer's
        // hint adds the left and right padding, 10 + 10.
        const int full = r.labelDisplay()->preferredSize().width();
        QCOMPARE(r.sizeHint().width(), full + 20);

        // Half the text's width, less 20 of padding, can't hold the text, so the label shows a
        // shortened one ending in an ellipsis, U+2026.
        r.resize(full / 2, 50);
        // A widget that isn't shown gets no resize event yet, so the layout is run by hand after
        // each resize().
        r.layoutContents(r.width(), r.height());
        QVERIFY(r.labelDisplay()->isTruncated());
        QVERIFY(r.labelDisplay()->shownText().endsWith(QChar(0x2026)));
        QCOMPARE(r.labelDisplay()->geometry().width(), full / 2 - 20);
        // Measured at the full text, cut or not.
        QCOMPARE(r.sizeHint().width(), full + 20);

        // The least width at which the whole text fits beside the padding. Label and shown text
        // are kept apart, so the cut lost nothing.
        r.resize(full + 20, 50);
        r.layoutContents(r.width(), r.height());
        QVERIFY(!r.labelDisplay()->isTruncated());
        QCOMPARE(r.labelDisplay()->shownText(), text);
    }

    // factor is the share of the free height that goes above the label: 0 at the top, 0.5 in the
    // middle, 1 at the bottom. An unset style counts as middle.
    void verticalAlignPlacesTheLabel_data()
    {
        QTest::addColumn<QVariant>("align");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("factor");
        QTest::newRow("top") << QVariant(QStringLiteral("top")) << "Beach" << 0.0;
        QTest::newRow("bottom") << QVariant(QStringLiteral("bottom")) << "Beach" << 1.0;
        QTest::newRow("middle") << QVariant(QStringLiteral("middle")) << "Beach" << 0.5;
        QTest::newRow("not set") << QVariant() << "Beach" << 0.5;
        QTest::newRow("empty label: a box of height 0") << QVariant(QStringLiteral("bottom")) << "" << 1.0;
    }

    void verticalAlignPlacesTheLabel()
    {
        QFETCH(QVariant, align);
        QFETCH(QString, label);
        QFETCH(double, factor);
        Renderer r;
        r.setStyleValue(QStringLiteral("paddingTop"), 7);
        r.setStyleValue(QStringLiteral("paddingBottom"), 3);
        r.setStyleValue(QStringLiteral("verticalAlign"), align);
        r.setLabel(label);
        r.resize(200, 101);
        r.layoutContents(200, 101);
        // An empty label has no height, so at the bottom its top is 7 + 1 * (101 - 7 - 3 - 0) =
        // 98.
        const int height = label.isEmpty() ? 0 : r.labelDisplay()->lineHeight();
        QCOMPARE(r.labelDisplay()->geometry().height(), height);
        // Adding 0.5 before floor() rounds halves up: a line height of 16 in the middle gives 7 +
        // 0.5 * 75 = 44.5, so 45.
        QCOMPARE(r.labelDisplay()->geometry().top(), int(std::floor(7 + factor * (101 - 7 - 3 - height) + 0.5)));
    }

    void theBaselineIsTheLabelsOnceTheRendererHasAParent()
    {
        QWidget list;
        Renderer r;
        r.setLabel(QStringLiteral("Beach"));
        r.resize(200, 60);
        r.layoutContents(200, 60);
        // The label is laid out by now, so the missing parent alone accounts for the NaN.
        QVERIFY(std::isnan(r.baselinePosition()));
        r.setParent(&list);
        QCOMPARE(r.baselinePosition(),
                 double(r.labelDisplay()->geometry().top() + QFontMetrics(r.labelDisplay()->font()).ascent()));
        // Taken out again, since a parent deletes its children and r lives on the stack.
        r.setParent(nullptr);
    }
};

QTEST_MAIN(TestOvLabelItemRenderer)
#include "tst_OvLabelItemRenderer.moc"
