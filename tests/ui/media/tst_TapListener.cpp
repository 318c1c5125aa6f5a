#include "ui/media/TapListener.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>

// A content area with a label (which lets a release through to its parents) and a button
// (which takes it), as a screen's content has.
class TestTapListener : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_area;
    QLabel *m_label = nullptr;
    QPushButton *m_button = nullptr;
    int m_taps = 0;

    void listen(TapListener::Scope scope)
    {
        new TapListener(m_area.get(), scope, [this] { ++m_taps; });
    }

private Q_SLOTS:
    void init()
    {
        m_area = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(m_area.get());
        m_label = new QLabel(QStringLiteral("label"), m_area.get());
        m_button = new QPushButton(QStringLiteral("button"), m_area.get());
        column->addWidget(m_label);
        column->addWidget(m_button);
        m_area->resize(200, 200);
        m_area->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
        m_taps = 0;
    }

    void cleanup() { m_area.reset(); }

    void aTapOnTheWidgetOrWhatLetsItThroughCountsOnce_data()
    {
        QTest::addColumn<TapListener::Scope>("scope");
        QTest::newRow("widget") << TapListener::Scope::Widget;
        QTest::newRow("subtree") << TapListener::Scope::Subtree;
    }

    void aTapOnTheWidgetOrWhatLetsItThroughCountsOnce()
    {
        QFETCH(TapListener::Scope, scope);
        listen(scope);
        QTest::mouseClick(m_area.get(), Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(m_taps, 1);
        // The label's release goes on to the area: heard there, or on the label and the area.
        QTest::mouseClick(m_label, Qt::LeftButton);
        QCOMPARE(m_taps, 2);
        QTest::mouseClick(m_area.get(), Qt::RightButton, {}, QPoint(1, 1));
        QCOMPARE(m_taps, 2);
    }

    void onlyTheSubtreeHearsWhatItsPartsTake()
    {
        listen(TapListener::Scope::Widget);
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(m_taps, 0);
        listen(TapListener::Scope::Subtree);
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(m_taps, 1);
    }

    void theSubtreeTakesInPartsAddedLaterAndLetsGoOfPartsTakenOut()
    {
        listen(TapListener::Scope::Subtree);
        auto *panel = new QWidget(m_area.get());
        auto *later = new QPushButton(QStringLiteral("later"), panel);
        panel->show();
        QTest::mouseClick(later, Qt::LeftButton);
        QCOMPARE(m_taps, 1);
        QWidget elsewhere;
        later->setParent(&elsewhere);
        elsewhere.show();
        QTest::mouseClick(later, Qt::LeftButton);
        QCOMPARE(m_taps, 1);
    }
};

QTEST_MAIN(TestTapListener)
#include "tst_TapListener.moc"
