/*
 * Checks how ApplicationPresence turns reports of the window and application state into edges
 * between background and foreground. The table gives the static edge() one pair of reports at a
 * time, while the last test feeds update() a sequence, where each result depends on the reports
 * before it. In these cases the foreground needs an active application and a window both shown and
 * not minimised.
 */
#include "ui/frame/ApplicationPresence.h"

#include <QtTest>

using Report = ApplicationPresence::Report;
using Edge = ApplicationPresence::Edge;
// Lets both types travel through the test table's columns; the macro must stand outside any
// namespace.
Q_DECLARE_METATYPE(Report)
Q_DECLARE_METATYPE(Edge)

namespace {
Report shown(Qt::ApplicationState state = Qt::ApplicationActive)
{
    // After the state come two flags, visible and minimised; the three helpers differ in these
    // alone.
    return {state, true, false};
}
Report minimized(Qt::ApplicationState state = Qt::ApplicationActive)
{
    return {state, true, true};
}
Report hidden(Qt::ApplicationState state = Qt::ApplicationActive)
{
    return {state, false, false};
}
} // namespace

class TestApplicationPresence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatTheDesktopReportsMapsToEdges_data()
    {
        QTest::addColumn<Report>("before");
        QTest::addColumn<Report>("after");
        QTest::addColumn<Edge>("edge");
        // What X11 and Wayland report.
        QTest::newRow("another application active") << shown() << shown(Qt::ApplicationInactive) << Edge::ToBackground;
        QTest::newRow("window minimised") << shown() << minimized() << Edge::ToBackground;
        QTest::newRow("window hidden") << shown() << hidden() << Edge::ToBackground;
        // The minimised window was in the background already, so losing activity as well is no
        // second edge.
        QTest::newRow("minimised, then inactive") << minimized() << minimized(Qt::ApplicationInactive) << Edge::None;
        // Being visible again is not enough: the edge comes with the activation, as in the next
        // row.
        QTest::newRow("restored but not yet active")
            << minimized(Qt::ApplicationInactive) << shown(Qt::ApplicationInactive) << Edge::None;
        QTest::newRow("active again") << shown(Qt::ApplicationInactive) << shown() << Edge::ToForeground;
        QTest::newRow("restored while active") << minimized() << shown() << Edge::ToForeground;
        QTest::newRow("first shown") << hidden(Qt::ApplicationInactive) << shown() << Edge::ToForeground;
        QTest::newRow("nothing changed") << shown() << shown() << Edge::None;
        // What phones report.
        QTest::newRow("suspended") << shown() << shown(Qt::ApplicationSuspended) << Edge::ToBackground;
        QTest::newRow("application hidden") << shown() << shown(Qt::ApplicationHidden) << Edge::ToBackground;
        // Both states count as background, so moving between them gives nothing.
        QTest::newRow("inactive, then suspended")
            << shown(Qt::ApplicationInactive) << shown(Qt::ApplicationSuspended) << Edge::None;
    }

    void whatTheDesktopReportsMapsToEdges()
    {
        QFETCH(Report, before);
        QFETCH(Report, after);
        QFETCH(Edge, edge);
        QCOMPARE(ApplicationPresence::edge(before, after), edge);
    }

    // A program starts in the background, so its first showing is no going to the background.
    void theFirstShowingComesToTheForeground()
    {
        ApplicationPresence presence;
        QCOMPARE(presence.update(hidden(Qt::ApplicationInactive)), Edge::None);
        // Shown but still inactive, the program stays in the background; the next report, with
        // activity, makes the edge.
        QCOMPARE(presence.update(shown(Qt::ApplicationInactive)), Edge::None);
        QCOMPARE(presence.update(shown()), Edge::ToForeground);
        QCOMPARE(presence.update(minimized()), Edge::ToBackground);
    }
};

// No application object is needed, since the states are passed in as plain values.
QTEST_APPLESS_MAIN(TestApplicationPresence)
#include "tst_ApplicationPresence.moc"
