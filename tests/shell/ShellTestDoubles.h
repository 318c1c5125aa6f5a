#pragma once

// Test doubles shared by the shell, kit and screen tests.

#include "platform/Mediator.h"
#include "platform/Notification.h"
#include "shell/IPopUpManager.h"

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
    };

    RecordingMediator(QString name, QStringList interests)
        : Mediator(std::move(name)), m_interests(std::move(interests)) {}

    QStringList listNotificationInterests() const override { return m_interests; }
    void handleNotification(const Notification &n) override { entries.append({n.getName(), n.getBody()}); }

    QStringList names() const
    {
        QStringList out;
        for (const Entry &e : entries)
            out << e.name;
        return out;
    }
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
        shown.removeAll(popUp);
    }

    QStringList calls;
    QList<QPointer<QObject>> shown;
    QObject *lastParent = nullptr;
    bool lastModal = false;
    Glow lastGlow;
};
