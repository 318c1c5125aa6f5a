#pragma once

#include "common/MarvossError.h"
#include "model/RemoteVOBase.h"

#include <QVariant>

#include <functional>

class MarvossResponderBase;

// One pollable server call: which operation it stands for, its arguments and callbacks, how
// often it is due, and the `request` element it travels in inside a batch request.
class RPCVO : public RemoteVOBase
{
public:
    using SuccessListener = std::function<void(const QVariantList &values)>;
    using FaultListener = std::function<void(const MarvossErrors &errors)>;

    // target names the server operation; the batch builder chooses the URI and responder by it.
    RPCVO(QString target, QVariantList args, SuccessListener successListener, FaultListener faultListener);

    QString target() const { return m_target; }
    void setTarget(const QString &v) { m_target = v; }
    QVariantList args() const { return m_args; }
    void setArgs(const QVariantList &v) { m_args = v; }
    const SuccessListener &successListener() const { return m_successListener; }
    void setSuccessListener(SuccessListener v) { m_successListener = std::move(v); }
    const FaultListener &faultListener() const { return m_faultListener; }
    void setFaultListener(FaultListener v) { m_faultListener = std::move(v); }
    std::shared_ptr<MarvossResponderBase> responder() const { return m_responder; }
    void setResponder(std::shared_ptr<MarvossResponderBase> v) { m_responder = std::move(v); }
    std::int32_t frequency() const { return m_frequency; }
    void setFrequency(std::int32_t v) { m_frequency = v; }

    QString href() const { return getAttribute(u"href"); }
    void setHref(const QString &v) { setAttribute(u"href", v); }
    QString method() const { return getAttribute(u"method"); }
    void setMethod(const QString &v) { setAttribute(u"method", v); }

    // Counts one polling tick: due at every frequency-th tick (every tick for 0 or 1).
    bool isDue();
    // A new call of the same operation, arguments and callbacks, with a new empty element and
    // fresh counts.
    std::shared_ptr<RemoteVOBase> clone() const override;
    std::shared_ptr<RPCVO> cloneCall() const;
    void dispose() override;

private:
    QString m_target;
    QVariantList m_args;
    SuccessListener m_successListener;
    FaultListener m_faultListener;
    std::shared_ptr<MarvossResponderBase> m_responder;
    std::int32_t m_frequency = 0;
    std::int32_t m_tickCount = 0;
};

Q_DECLARE_METATYPE(std::shared_ptr<RPCVO>)
