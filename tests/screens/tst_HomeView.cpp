#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/ResourceManager.h"
#include "screens/HomeView.h"
#include "screens/HomeViewMediator.h"
#include "screens/LoginView.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/Orvelle.h"
#include "ui/OvList.h"
#include "ui/ViewNavigator.h"

#include "shell/ShellTestDoubles.h"

#include <QtTest>

namespace {
std::shared_ptr<UserVO> makeUser()
{
    return std::make_shared<UserVO>(XmlElement::parse("<user username=\"ann\" href=\"/api/2.0/rest/users/ann\"/>"));
}

QString text(const char *key)
{
    return ResourceManager::instance().getString(QStringLiteral("resources"), QString::fromLatin1(key));
}
} // namespace

class TestHomeView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Orvelle> m_app;
    std::shared_ptr<RecordingMediator> m_pushes;

    void startApp(bool signedIn)
    {
        if (signedIn)
            ModuleShell::getInstance()->setUser(makeUser());
        m_app = std::make_unique<Orvelle>();
        m_app->setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
        m_app->navigator()->setTransitionDuration(0);
        m_app->resize(480, 800);
        m_app->start();
        m_pushes = std::make_shared<RecordingMediator>(QStringLiteral("pushes"), QStringList{ApplicationFacade::PUSH_VIEW});
        m_app->facade()->registerMediator(m_pushes);
    }

    HomeView *home() const { return qobject_cast<HomeView *>(m_app->navigator()->activeView()); }

private Q_SLOTS:
    void cleanup()
    {
        m_pushes.reset();
        m_app.reset();
        ModuleShell::resetInstance();
        HomeView::setSharedNames({}, {}, {});
    }

    void signedOutActivationLeavesTheListAndNamesAlone()
    {
        startApp(false);
        QCOMPARE(m_app->navigator()->length(), 2);
        QVERIFY(qobject_cast<LoginView *>(m_app->navigator()->activeView()));
        QVERIFY(HomeView::albumsName().isEmpty());
    }

    void signedInActivationPublishesTheNamesAndListsBothModules()
    {
        startApp(true);
        QVERIFY(home());
        QCOMPARE(home()->modules(), (QStringList{text("mobile.modules.albums.title"),
                                                 text("mobile.modules.mediaLibrary.title")}));
        QCOMPARE(HomeView::productName(), text("mobile.productName"));
        QCOMPARE(HomeView::mediaLibraryName(), text("mobile.modules.mediaLibrary.title"));
    }

    void anEntryOpensItsModuleWithoutData_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("screen");
        QTest::newRow("albums") << 0 << "AlbumSourcesView";
        QTest::newRow("media library") << 1 << "MediaSourcesView";
    }

    void anEntryOpensItsModuleWithoutData()
    {
        QFETCH(int, row);
        QFETCH(QString, screen);
        startApp(true);
        OvList *list = home()->modulesList();
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(m_pushes->entries.size(), 1);
        const QVariantList body = m_pushes->entries[0].body.toList();
        QCOMPARE(body.value(0).toString(), screen);
        QVERIFY(!body.value(1).isValid());
    }

    void equalTitlesBothOpenTheAlbumOwners()
    {
        startApp(true);
        HomeView::setSharedNames(QStringLiteral("P"), QStringLiteral("Same"), QStringLiteral("Same"));
        home()->setData(QStringList{QStringLiteral("Same"), QStringLiteral("Same")});
        OvList *list = home()->modulesList();
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(m_pushes->entries.size(), 1);
        QCOMPARE(m_pushes->entries[0].body.toList().value(0).toString(), QStringLiteral("AlbumSourcesView"));
    }

    void rendersAtPhoneSize()
    {
        startApp(true);
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        const QImage shot = m_app->grab().toImage();
        QCOMPARE(shot.size(), QSize(480, 800));
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("home-480x800.png"));
        QVERIFY(shot.save(path));

        // Not blank: many distinct colours, and the content area is not one flat fill.
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                colours.insert(shot.pixel(x, y));
        QVERIFY2(colours.size() > 50, qPrintable(QStringLiteral("only %1 colours").arg(colours.size())));
        const QRgb background = shot.pixel(5, 400);
        int differing = 0;
        for (int y = 80; y < 780; y += 4)
            for (int x = 0; x < 480; x += 4)
                differing += shot.pixel(x, y) != background ? 1 : 0;
        QVERIFY2(differing > 2000, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    }
};

QTEST_MAIN(TestHomeView)
#include "tst_HomeView.moc"
