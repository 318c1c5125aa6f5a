/*
 * Counts polling ticks for one server call, copies the call, and releases its callbacks and
 * responder on disposal.
 */
#include "model/RPCVO.h"

RPCVO::RPCVO(QString target, QVariantList args, SuccessListener successListener, FaultListener faultListener)
    : RemoteVOBase(XmlElement::create(u"request")), m_target(std::move(target)), m_args(std::move(args)),
      m_successListener(std::move(successListener)), m_faultListener(std::move(faultListener))
{
}

bool RPCVO::isDue()
{
    // Kept below the frequency, so the count never overflows.
    ++m_tickCount;
    // With frequency 3 the count runs 1, 2, 3, and the third call resets it and returns true.
    if (m_tickCount >= m_frequency) {
        m_tickCount = 0;
        return true;
    }
    return false;
}

std::shared_ptr<RemoteVOBase> RPCVO::clone() const
{
    return cloneCall();
}

std::shared_ptr<RPCVO> RPCVO::cloneCall() const
{
    // Frequency and responder are not carried over; the copy starts with 0 and none.
    return std::make_shared<RPCVO>(m_target, m_args, m_successListener, m_faultListener);
}

void RPCVO::dispose()
{
    RemoteVOBase::dispose();
    m_target.clear();
    m_args.clear();
    m_successListener = nullptr;
    m_faultListener = nullptr;
    m_responder.reset();
}
