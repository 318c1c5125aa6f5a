/*
 * Starts the whole application with or without a user and checks the home screen: the names it
 * publishes, the entries it lists, the screen each entry opens and how it looks at 480 by 800.
 * Tests that follow an entry select its row and read the push notification caught by a recording
 * mediator. The rendering test signs in to a fake server, grabs the window and finds the pictures
 * and labels by the colour of their pixels. User, names and HTTP service are shared by the
 * process, so cleanup() waits for running requests and then resets that state.
 */
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/HttpService.h"
#include "platform/ResourceManager.h"
#include "screens/HomeView.h"
#include "screens/HomeViewMediator.h"
#include "screens/LoginView.h"
#include "shell/ApplicationFacade.h"
#include "shell/ModuleShell.h"
#include "ui/frame/Orvelle.h"
#include "ui/frame/ViewNavigator.h"
#include "ui/lists/OvList.h"
#include "ui/popups/PopUpManager.h"

#include "shell/ShellTestDoubles.h"
#include "support/widgets/ScreenRegistration.h"
#include "support/FakeServerFixture.h"

#include <QtTest>

#include <algorithm>

namespace {
// What the entries' pictures are made of: the albums picture's sky and hills, the media
// library's folder.
bool isSky(QRgb c)
{
    // Besides being bright, blue must stand well above red, which keeps white and grey out: (100,
    // 180, 230) matches, while (230, 230, 230) fails on the differences.
    return qBlue(c) >= 170 && qBlue(c) - qRed(c) >= 80 && qGreen(c) - qRed(c) >= 40;
}
bool isHill(QRgb c)
{
    return qGreen(c) >= 100 && qGreen(c) - qRed(c) >= 40 && qGreen(c) - qBlue(c) >= 40;
}
bool isFolder(QRgb c)
{
    // Cannot overlap with sky or hill: both need green at least 40 above red, while here red is at
    // least 200 and green below 200.
    return qRed(c) >= 200 && qGreen(c) >= 150 && qGreen(c) < 200 && qBlue(c) <= 110;
}
// Dark, nearly grey: the text of a label.
bool isText(QRgb c)
{
    const int high = qMax(qRed(c), qMax(qGreen(c), qBlue(c)));
    const int low = qMin(qRed(c), qMin(qGreen(c), qBlue(c)));
    // The small spread keeps dark but coloured pixels out: (60, 60, 70) counts as text, (20, 20,
    // 80) does not, its spread being 60.
    return high < 110 && high - low < 45;
}

// `pixels` counts every match, even when too few share a row or column to give a box; `bounds`
// then stays a null rectangle.
struct Found
{
    QRect bounds;
    int pixels = 0;
};

// The pixels of the area that match, and the box of the rows and columns that hold at least
// a few of them (stray edge pixels of other pictures do not widen it); `outside` is left out.
template<class Match> Found find(const QImage &shot, const QRect &area, Match match, const QRect &outside = {})
{
    // A row or column counts towards the box from six matches on; they need not be neighbours.
    constexpr int SOLID = 6;
    Found found;
    // One counter for each row and column, starting at zero and indexed from the area's top left
    // corner, so row 0 stands for y = area.top().
    QList<int> rows(area.height()), columns(area.width());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (outside.contains(x, y) || !match(shot.pixel(x, y)))
                continue;
            ++found.pixels;
            ++rows[y - area.top()];
            ++columns[x - area.left()];
        }
    }
    const auto solid = [](int count) { return count >= SOLID; };
    const auto firstRow = std::find_if(rows.cbegin(), rows.cend(), solid);
    const auto firstColumn = std::find_if(columns.cbegin(), columns.cend(), solid);
    if (firstRow == rows.cend() || firstColumn == columns.cend())
        return found;
    // The search from the far end gives a distance from the last row, which is why it is
    // subtracted from area.bottom() below. With rows 100 to 149 and row 139 the last solid one,
    // the distance is 10 and 149 - 10 = 139.
    const auto lastRow = std::find_if(rows.crbegin(), rows.crend(), solid);
    const auto lastColumn = std::find_if(columns.crbegin(), columns.crend(), solid);
    found.bounds = QRect(QPoint(area.left() + int(firstColumn - columns.cbegin()), area.top() + int(firstRow - rows.cbegin())),
                         QPoint(area.right() - int(lastColumn - columns.crbegin()), area.bottom() - int(lastRow - rows.crbegin())));
    return found;
}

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
    ScreenRegistration m_screens; // first: registered before any window, cleared after
    std::unique_ptr<FakeServerFixture> m_device;
    std::unique_ptr<Orvelle> m_app;
    std::shared_ptr<RecordingMediator> m_pushes;

    void startApp(bool signedIn)
    {
        // The user must be set before start(), which decides from it whether the login screen goes
        // on top of the home screen.
        if (signedIn)
            ModuleShell::getInstance()->setUser(makeUser());
        m_app = std::make_unique<Orvelle>();
        m_app->setSettingsFile(QStringLiteral("/nonexistent/Orvelle-settings.xml"));
        // Without a transition a pushed screen is active at once, so tests can look at
        // activeView() without waiting.
        m_app->navigator()->setTransitionDuration(0);
        m_app->resize(480, 800);
        m_app->start();
        // Registered after start(), so the pushes made while starting are not recorded and the
        // first entry belongs to the test.
        m_pushes = std::make_shared<RecordingMediator>(QStringLiteral("pushes"), QStringList{ApplicationFacade::PUSH_VIEW});
        m_app->facade()->registerMediator(m_pushes);
    }

    // Null while another screen is on top, so tests check it before relying on it.
    HomeView *home() const { return qobject_cast<HomeView *>(m_app->navigator()->activeView()); }

private Q_SLOTS:
    void cleanup()
    {
        // No answer of this test may land in the next one.
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        // The application goes before the server it talks to, and the client state is reset once
        // both are gone.
        m_pushes.reset();
        m_app.reset();
        m_device.reset();
        FakeServerFixture::resetClientState();
        // The names are static and would otherwise reach the next test; the signed-out test
        // expects them empty.
        HomeView::setSharedNames({}, {}, {});
    }

    void signedOutActivationLeavesTheListAndNamesAlone()
    {
        startApp(false);
        // The home screen lies under the login screen, so it has been created but has not
        // published its names.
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
        // Selecting the row through the selection model is enough to open an entry; no mouse event
        // or visible window is needed.
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(m_pushes->entries.size(), 1);
        const QVariantList body = m_pushes->entries[0].body.toList();
        QCOMPARE(body.value(0).toString(), screen);
        // Holds both when the body has no second element and when that element is an invalid
        // variant, as value() gives an invalid one past the end.
        QVERIFY(!body.value(1).isValid());
    }

    void equalTitlesBothOpenTheAlbumOwners()
    {
        startApp(true);
        // The entry's title, not its row, decides what opens. Both titles are "Same", so row 1,
        // normally the media library, opens the album owners as well.
        HomeView::setSharedNames(QStringLiteral("P"), QStringLiteral("Same"), QStringLiteral("Same"));
        home()->setData(QStringList{QStringLiteral("Same"), QStringLiteral("Same")});
        OvList *list = home()->modulesList();
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(m_pushes->entries.size(), 1);
        QCOMPARE(m_pushes->entries[0].body.toList().value(0).toString(), QStringLiteral("AlbumSourcesView"));
    }

    // Signed in to the fake device, which answers the activation's quiet search: the picture
    // shows the two entries, each with its picture and its label, albums above the media
    // library, and nothing over them.
    void rendersAtPhoneSize()
    {
        QString error;
        m_device = FakeServerFixture::signedInDevice(&error);
        QVERIFY2(m_device, qPrintable(error));
        startApp(true);
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
        QVERIFY(home());
        // The request must be seen first: the active count is also zero before the search has been
        // sent, so waiting for the count alone could end too early.
        QTRY_VERIFY(!m_device->device().server().requestsTo(QStringLiteral("/api/2.0/rest/files/search")).isEmpty());
        QTRY_COMPARE(HttpService::instance().activeCount(), 0);
        QCoreApplication::processEvents();
        QVERIFY(m_app->popUpManager()->popUps().isEmpty());

        const QImage shot = m_app->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // One image pixel per widget unit is needed below, where widget positions are used as
        // pixel positions.
        QCOMPARE(shot.size(), QSize(480, 800));
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("home-480x800.png"));
        // The picture is written beside the test program, so a failed colour check can be looked
        // at.
        QVERIFY(shot.save(path));

        // Between the prompt and the credit line, below the title bar.
        const auto bottomOf = [this](const char *name) {
            const QWidget *w = home()->findChild<QWidget *>(QString::fromLatin1(name));
            // A missing widget gives -1. One missing widget leaves the other to decide `top`; if
            // both are missing, or the credit line is, the check on `top` and `bottom` fails.
            return w ? w->mapTo(m_app.get(), QPoint(0, w->height())).y() : -1;
        };
        const auto topOf = [this](const char *name) {
            const QWidget *w = home()->findChild<QWidget *>(QString::fromLatin1(name));
            return w ? w->mapTo(m_app.get(), QPoint(0, 0)).y() : -1;
        };
        const int top = qMax(bottomOf("titleBar"), bottomOf("homePrompt"));
        const int bottom = topOf("credit");
        QVERIFY2(top > 0 && bottom > top + 200, qPrintable(QStringLiteral("entries between %1 and %2").arg(top).arg(bottom)));
        const QRect entries(0, top, shot.width(), bottom - top);

        const Found sky = find(shot, entries, isSky);
        const Found hills = find(shot, entries, isHill);
        const Found folder = find(shot, entries, isFolder);
        // Counts go into the failure message, since a changed picture or theme shows first as a
        // count near the limit of 300.
        const QString counts = QStringLiteral("sky %1, hills %2, folder %3 pixels").arg(sky.pixels).arg(hills.pixels).arg(folder.pixels);
        QVERIFY2(sky.pixels > 300 && hills.pixels > 300 && folder.pixels > 300, qPrintable(counts));
        const QRect albums = sky.bounds | hills.bounds;
        // Sky over hills is the right way up, and y grows downwards, so the sky's centre must have
        // the smaller y.
        QVERIFY2(sky.bounds.center().y() < hills.bounds.center().y(), "the albums picture is upside down");
        QVERIFY2(albums.bottom() < folder.bounds.top(), "the albums entry is not above the media library's");

        // Each entry's label: dark text in its own part of the list, beside or under its picture.
        const QRect albumsEntry(0, top, shot.width(), folder.bounds.top() - top);
        const QRect mediaEntry(0, folder.bounds.top(), shot.width(), bottom - folder.bounds.top());
        // The picture's own box is left out, so dark pixels inside it cannot pass for a label.
        const int albumsText = find(shot, albumsEntry, isText, albums).pixels;
        const int mediaText = find(shot, mediaEntry, isText, folder.bounds).pixels;
        QVERIFY2(albumsText > 150 && mediaText > 150,
                 qPrintable(QStringLiteral("label pixels: albums %1, media library %2").arg(albumsText).arg(mediaText)));
    }
};

QTEST_MAIN(TestHomeView)
#include "tst_HomeView.moc"
