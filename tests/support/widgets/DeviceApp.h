#pragma once

#include "shell/ShellTestDoubles.h"
#include "support/FakeServerFixture.h"

#include <QImage>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class OvView;
class Orvelle;
class UserVO;
class ViewNavigator;

// The application window at phone size (480 x 800, no slides), signed in to a fake device as
// its user, with every "pushView" recorded. The test holds a ScreenRegistration before it.
//
//     DeviceApp a;
//     QVERIFY2(a.start(), qPrintable(a.errorString()));
//     a.push("AlbumSourcesView");
class DeviceApp
{
public:
    DeviceApp();
    ~DeviceApp();

    // Starts the device, signs in, then starts the application. `prepare` runs on the device
    // before the application makes its first request.
    bool start(const std::function<void(FakeDevice &)> &prepare = {});
    QString errorString() const { return m_error; }
    // Waits for the client's requests to end, then drops the application and the device.
    void stop();

    FakeDevice &device() { return m_fixture->device(); }
    FakeHttpServer &server() { return m_fixture->device().server(); }
    Orvelle &app() { return *m_app; }
    ViewNavigator *navigator() const;
    OvView *active() const;
    template<class View>
    View *activeAs() const
    {
        return qobject_cast<View *>(active());
    }
    RecordingMediator &pushes() { return *m_pushes; }

    // Sends "pushView" with the registered screen name and data, as a mediator does.
    void push(const QString &screen, const QVariant &data = {});
    // A new record of the device's user.
    std::shared_ptr<UserVO> deviceUser();
    // Shows the window and waits until no request is under way.
    bool showAndSettle();
    // The window as drawn, saved under this name beside the test program.
    QImage screenshot(const QString &fileName);

private:
    std::unique_ptr<FakeServerFixture> m_fixture;
    std::unique_ptr<Orvelle> m_app;
    std::shared_ptr<RecordingMediator> m_pushes;
    QString m_error;
};
