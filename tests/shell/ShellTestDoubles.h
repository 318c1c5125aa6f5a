#pragma once

// Test doubles shared by the shell, kit and screen tests.

#include "common/IPopUpManager.h"
#include "platform/Mediator.h"
#include "platform/Notification.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

// Records every notification of the names it is built with, in order.
class RecordingMediator : public Mediator
{
public:
    struct Entry
    {
        QString name;
        QVariant body;
        QString type;
    };

    RecordingMediator(QString name, QStringList interests)
        : Mediator(std::move(name)), m_interests(std::move(interests)) {}

    QStringList listNotificationInterests() const override { return m_interests; }
    // Doesn't check the name against m_interests, so a notification handed in directly is recorded
    // whatever its name.
    void handleNotification(const Notification &n) override { entries.append({n.getName(), n.getBody(), n.getType()}); }

    QStringList names() const
    {
        QStringList out;
        for (const Entry &e : entries)
            out << e.name;
        return out;
    }
    // Exact, case-sensitive match: after "a", "b", "a" the count of "a" is 2, and that of a name
    // never received is 0.
    int count(const QString &name) const
    {
        int c = 0;
        for (const Entry &e : entries)
            c += e.name == name ? 1 : 0;
        return c;
    }

    QList<Entry> entries;

private:
    QStringList m_interests;
};

// A pop-up layer that keeps a log of its calls and the pop-ups it holds.
class FakePopUpManager : public IPopUpManager
{
public:
    void addPopUp(QObject *popUp, QObject *parent, bool modal, const QString &) override
    {
        calls << QStringLiteral("add");
        shown.append(popUp);
        lastParent = parent;
        lastModal = modal;
    }
    // Ignores the requested meta-object and makes a plain QObject, so a cast of the result to the
    // requested class fails. The parent owns the object; with a null parent the caller has to
    // delete it. lastParent keeps its value from addPopUp.
    QObject *createPopUp(QObject *parent, const QMetaObject *, bool modal, const QString &) override
    {
        calls << QStringLiteral("create");
        auto *made = new QObject(parent);
        shown.append(made);
        lastModal = modal;
        return made;
    }
    void centerPopUp(QObject *) override { calls << QStringLiteral("center"); }
    void setGlow(QObject *, const Glow &g) override
    {
        calls << QStringLiteral("glow");
        lastGlow = g;
    }
    void removePopUp(QObject *popUp) override
    {
        calls << QStringLiteral("remove");
        // Drops each entry for this pop-up, even if it was added twice, but does not delete the
        // object.
        shown.removeAll(popUp);
    }

    QStringList calls;
    // A pop-up destroyed without removePopUp turns into a null entry and still counts in the size.
    QList<QPointer<QObject>> shown;
    QObject *lastParent = nullptr;
    bool lastModal = false;
    Glow lastGlow;
};

#include "common/IMediaPlayer.h"

class MultimediaAssetVO;

// A player that only records what it is told; tests emit its signals themselves.
class FakeMediaPlayer : public IMediaPlayer
{
public:
    QString mediaPlayerName() const override { return QStringLiteral("fake"); }
    bool hasSystemRequirements() const override { return true; }
    void playback(double) override
    {
        calls << QStringLiteral("playback");
        m_playing = true;
    }
    // Only logged: after playback(), isPlaying() stays true until stop(), and isPaused() is false
    // throughout.
    void pause() override { calls << QStringLiteral("pause"); }
    void stop() override
    {
        calls << QStringLiteral("stop");
        m_playing = false;
    }
    void exit() override { calls << QStringLiteral("exit"); }
    void center() override {}
    void setMediaSource(const std::shared_ptr<MultimediaAssetVO> &source) override
    {
        calls << QStringLiteral("mediaSource");
        m_source = source;
    }
    std::shared_ptr<MultimediaAssetVO> mediaSource() const override { return m_source; }
    bool isPlaying() const override { return m_playing; }
    bool isPaused() const override { return false; }
    bool isBuffering() const override { return false; }
    qint32 bytesLoaded() const override { return 0; }
    qint32 bytesTotal() const override { return 0; }
    void setCurrentPosition(double) override {}
    double currentPosition() const override { return 0; }
    double duration() const override { return 0; }
    void setDuration(double) override {}
    void setVolumeLevel(double) override {}
    double volumeLevel() const override { return 1; }
    bool isFullscreenSupported() const override { return false; }
    void goFullscreen() override {}
    void exitFullscreen() override {}
    void setHidden(bool) override {}
    bool hidden() const override { return false; }

    QStringList calls;

private:
    // Shares ownership, so the asset lives at least until another source is set or the player is
    // destroyed.
    std::shared_ptr<MultimediaAssetVO> m_source;
    bool m_playing = false;
};
