/*
 * Delivers the client configuration straight from the transport events, with no reply rules in
 * between. result() and fault() both empty the two callback members before they call anything, so
 * one request ends in at most one callback, and dispose() ends it in none.
 */
#include "remote/GetClientConfigResponder.h"

#include "model/ClientConfigVO.h"
#include "remote/MarvossResponderBase.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGetClientConfigResponder, "common.remote.GetClientConfigResponder", QtCriticalMsg)

GetClientConfigResponder::GetClientConfigResponder(IMarvoss::ClientConfigSuccess success, IMarvoss::Fault fault)
    : m_success(std::move(success)), m_fault(std::move(fault))
{
}

void GetClientConfigResponder::result(const ResultEvent &event)
{
    // Taking both callbacks out first makes a second event, or one after dispose(), find null
    // functions and do nothing.
    IMarvoss::ClientConfigSuccess success = std::exchange(m_success, nullptr);
    IMarvoss::Fault fault = std::exchange(m_fault, nullptr);
    // A null result is the sign that the reply could not be read as XML.
    if (!event.result) {
        qCWarning(lcGetClientConfigResponder) << "client configuration reply is no XML document";
        if (fault)
            fault(MarvossResponderBase::unreadableReplyErrors());
        return;
    }
    qCDebug(lcGetClientConfigResponder) << "client configuration loaded";
    if (success)
        success(std::make_shared<ClientConfigVO>(event.result));
}

void GetClientConfigResponder::fault(const FaultEvent &event)
{
    IMarvoss::Fault fault = std::exchange(m_fault, nullptr);
    // The success callback is dropped unused, which also frees whatever it captured.
    m_success = nullptr;
    qCWarning(lcGetClientConfigResponder).noquote() << "client configuration failed:" << event.faultString;
    if (fault)
        fault({MarvossError(event.faultString, MarvossError::MARVOSS_CONNECTION)});
}

void GetClientConfigResponder::dispose()
{
    m_success = nullptr;
    m_fault = nullptr;
}
