/*
 * Drives OvItemRenderer through its flag setters and checks the state name it picks, the pixels it
 * paints, and the label and baseline it reports. The table-driven tests write their flags as words
 * in a string, which parse() turns into a Flags and apply() hands to a fresh Renderer. A state is
 * read after validateNow() or a turn of the event loop, since the setters alone leave
 * currentState() as it was. Fills are read from an image rendered over BACKDROP, so a renderer
 * that paints nothing shows that colour.
 */
#include "ui/lists/OvItemRenderer.h"

#include "ui/KitTestSupport.h"

#include <QtTest>

namespace {
// The pointer's flags set by hand.
class Renderer : public OvItemRenderer
{
public:
    using OvItemRenderer::setDown;
    using OvItemRenderer::setHovered;
    using OvItemRenderer::setLabelDisplay;
};

// None of the style colours below equals this one, so a pixel of it means the renderer left that
// spot transparent.
const QColor BACKDROP(0x12, 0x34, 0x56);
const QColor SELECTION(Qt::blue);
const QColor DOWN(Qt::red);
const QColor ROLL_OVER(Qt::green);
const QColor FIRST(Qt::yellow);
const QColor SECOND(Qt::cyan);

struct Flags
{
    bool down = false, selected = false, hovered = false, caret = false, dragging = false;
};
// Looks for each word anywhere in the text, so order and separators don't matter and an empty
// string leaves all flags false. No word is part of another, so one word can't set two flags.
Flags parse(const QString &text)
{
    Flags f;
    f.down = text.contains(QLatin1String("down"));
    f.selected = text.contains(QLatin1String("selected"));
    f.hovered = text.contains(QLatin1String("hovered"));
    f.caret = text.contains(QLatin1String("caret"));
    f.dragging = text.contains(QLatin1String("dragging"));
    return f;
}
// Passes the false flags on too, so the result depends on f alone and not on what the renderer
// held before.
void apply(Renderer &r, const Flags &f)
{
    r.setDown(f.down);
    r.setSelected(f.selected);
    r.setHovered(f.hovered);
    r.setShowsCaret(f.caret);
    r.setDragging(f.dragging);
}
} // namespace

// Each private slot is a test, and one ending in _data supplies the rows for the slot of the same
// name without it. A Q_OBJECT class declared in a .cpp needs the .moc include at the end to link.
class TestOvItemRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stateTable_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("declared");
        QTest::addColumn<QString>("state");
        // Listed in the order in which the rows below expect them to win: "selected down caret"
        // fits several names and gives downAndSelected, the earliest.
        const QStringList all{"dragging",
                              "downAndSelected",
                              "selectedAndShowsCaret",
                              "hoveredAndShowsCaret",
                              "normalAndShowsCaret",
                              "down",
                              "selected",
                              "hovered",
                              "normal"};
        QTest::newRow("nothing") << "" << all << "normal";
        QTest::newRow("dragging wins") << "dragging selected down caret" << all << "dragging";
        QTest::newRow("selected and down") << "selected down caret" << all << "downAndSelected";
        QTest::newRow("selected with caret") << "selected caret hovered" << all << "selectedAndShowsCaret";
        QTest::newRow("hovered with caret") << "hovered caret" << all << "hoveredAndShowsCaret";
        QTest::newRow("caret alone") << "caret" << all << "normalAndShowsCaret";
        QTest::newRow("down before selected rows") << "down hovered" << all << "down";
        QTest::newRow("selected") << "selected hovered" << all << "selected";
        QTest::newRow("hovered") << "hovered" << all << "hovered";
        // normal stands before selected in this list, yet selected wins, so precedence is the
        // renderer's own and not the order of declaration. downAndSelected would fit better but
        // isn't declared.
        QTest::newRow("undeclared rows are skipped")
            << "selected down" << QStringList{"normal", "selected"} << "selected";
        QTest::newRow("down without its state is normal") << "down" << QStringList{"normal", "selected"} << "normal";
        // With nothing to choose from, a new renderer keeps its first state, the empty string.
        QTest::newRow("no states declared keeps the state") << "selected down" << QStringList{} << "";
    }

    void stateTable()
    {
        QFETCH(QString, flags);
        QFETCH(QStringList, declared);
        QFETCH(QString, state);
        Renderer r;
        r.setDeclaredStates(declared);
        apply(r, parse(flags));
        // Chosen in the properties pass, not by the setters.
        QCOMPARE(r.currentState(), QString());
        // Makes the choice at once, without the event loop; theStatePassRunsAfterTheEvent() covers
        // the deferred way.
        r.validateNow();
        QCOMPARE(r.currentState(), state);
    }

    // Several setter calls within one event have to end in a single state change, decided by the
    // last value.
    void theStatePassRunsAfterTheEvent()
    {
        Renderer r;
        r.setDeclaredStates({"normal", "selected"});
        QSignalSpy changed(&r, &OvItemRenderer::currentStateChanged);
        r.setSelected(true);
        r.setSelected(false);
        r.setSelected(true);
        QVERIFY(changed.isEmpty());
        // Spins the event loop until the deferred pass has run. Were true, false, true acted on
        // call by call, the spy would count more than one signal.
        QTRY_COMPARE(r.currentState(), QStringLiteral("selected"));
        QCOMPARE(changed.size(), 1);
    }

    // alternating is the number of colours given to alternatingItemColors, 0 leaving the style
    // unset. centre is the fill and edge the outermost pixel; the two differ just in the caret
    // rows, where an outline is drawn.
    void fillPrecedence_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("downStyle");
        QTest::addColumn<int>("alternating");
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("centre");
        QTest::addColumn<QColor>("edge");
        QTest::newRow("pressed and selected, no downColor")
            << "down selected" << false << 0 << 0 << SELECTION << SELECTION;
        QTest::newRow("pressed and selected, downColor") << "down selected" << true << 0 << 0 << DOWN << DOWN;
        // Without downColor a press brings no fill of its own, so the row stays transparent.
        QTest::newRow("pressed alone, no downColor") << "down" << false << 0 << 0 << BACKDROP << BACKDROP;
        QTest::newRow("selected beats hovered") << "selected hovered" << true << 2 << 1 << SELECTION << SELECTION;
        QTest::newRow("hovered") << "hovered" << true << 2 << 1 << ROLL_OVER << ROLL_OVER;
        QTest::newRow("one alternating colour is transparent") << "" << false << 1 << 0 << BACKDROP << BACKDROP;
        QTest::newRow("two colours, item 0") << "" << false << 2 << 0 << FIRST << FIRST;
        // The index modulo the number of colours picks the fill: 3 % 2 = 1 gives SECOND, 4 % 2 = 0
        // gives FIRST.
        QTest::newRow("two colours, item 3") << "" << false << 2 << 3 << SECOND << SECOND;
        QTest::newRow("two colours, item 4") << "" << false << 2 << 4 << FIRST << FIRST;
        // The outline takes selectionColor although the item isn't selected.
        QTest::newRow("caret outlines the alternating fill") << "caret" << false << 2 << 1 << SECOND << SELECTION;
        QTest::newRow("caret outlines the transparent fill") << "caret" << false << 0 << 0 << BACKDROP << SELECTION;
    }

    void fillPrecedence()
    {
        QFETCH(QString, flags);
        QFETCH(bool, downStyle);
        QFETCH(int, alternating);
        QFETCH(int, index);
        QFETCH(QColor, centre);
        QFETCH(QColor, edge);
        Renderer r;
        r.resize(40, 20);
        r.setStyleValue(QStringLiteral("selectionColor"), SELECTION.name());
        r.setStyleValue(QStringLiteral("rollOverColor"), ROLL_OVER.name());
        // Left unset otherwise, because the rows without downColor test what happens when the
        // style is missing.
        if (downStyle)
            r.setStyleValue(QStringLiteral("downColor"), DOWN.name());
        if (alternating == 1)
            r.setStyleValue(QStringLiteral("alternatingItemColors"), FIRST.name());
        else if (alternating == 2)
            r.setStyleValue(QStringLiteral("alternatingItemColors"), QString(FIRST.name() + u',' + SECOND.name()));
        r.setItemIndex(index);
        apply(r, parse(flags));
        const QImage shot = kittest::renderOver(r, BACKDROP);
        QCOMPARE(shot.pixelColor(20, 10), centre);
        // The caret's outline is one pixel along every edge, nothing inside it.
        for (const QPoint &p : {QPoint(0, 10), QPoint(39, 10), QPoint(20, 0), QPoint(20, 19)})
            QCOMPARE(shot.pixelColor(p), edge);
        QCOMPARE(shot.pixelColor(1, 10), centre);
    }

    void theLabelPartTakesTheLabelAndGivesTheBaseline()
    {
        Renderer r;
        // The label is set before there is a part to show it, so setLabelDisplay() has to pass on
        // the text the renderer already holds.
        r.setLabel(QStringLiteral("Holiday"));
        QCOMPARE(r.baselinePosition(), -1);
        QSignalSpy changed(&r, &OvItemRenderer::labelChanged);
        auto *label = new QLabel(&r);
        label->move(4, 10);
        r.setLabelDisplay(label);
        QCOMPARE(label->text(), QStringLiteral("Holiday"));
        // The same text again is no change and must not emit labelChanged.
        r.setLabel(QStringLiteral("Holiday"));
        QCOMPARE(changed.size(), 0);
        r.setLabel(QStringLiteral("Beach"));
        QCOMPARE(label->text(), QStringLiteral("Beach"));
        QCOMPARE(changed.size(), 1);
        // The baseline is in the renderer's coordinates: the part's y of 10, plus the top of its
        // contents, plus the font's ascent.
        QCOMPARE(r.baselinePosition(), 10 + label->contentsRect().top() + label->fontMetrics().ascent());
    }
};

QTEST_MAIN(TestOvItemRenderer)
#include "tst_OvItemRenderer.moc"
