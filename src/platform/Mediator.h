#pragma once

#include "platform/IMediator.h"

#include <QObject>
#include <QPointer>

// Base mediator: a fixed name and a view component that it does not own.
class Mediator : public IMediator
{
public:
    explicit Mediator(QString mediatorName, QObject *viewComponent = nullptr)
        : m_mediatorName(std::move(mediatorName)), m_viewComponent(viewComponent) {}

    QString getMediatorName() const override { return m_mediatorName; }
    QObject *getViewComponent() const override { return m_viewComponent; }
    void setViewComponent(QObject *viewComponent) override { m_viewComponent = viewComponent; }

private:
    QString m_mediatorName;
    QPointer<QObject> m_viewComponent;
};
