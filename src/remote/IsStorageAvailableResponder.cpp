/*
 * Turns the reply to a storage check into one StorageAvailabilityVO or one fault call. result
 * passes the parsed root to the static availability, which picks the state from the error code and
 * the flag, then wraps that state for the class asked about. A missing document and a transport
 * failure both end in fail. Each ending moves its callback out and calls dispose before running
 * it, so a responder answers at most once.
 */
#include "remote/IsStorageAvailableResponder.h"

#include "common/DruvelMarvossError.h"
#include "model/StorageAvailabilityVO.h"
#include "remote/MarvossResponderBase.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcIsStorageAvailableResponder, "common.remote.IsStorageAvailableResponder", QtCriticalMsg)

IsStorageAvailableResponder::IsStorageAvailableResponder(QString storageClass, Success success, Fault fault)
    : m_storageClass(std::move(storageClass)), m_success(std::move(success)), m_fault(std::move(fault))
{
}

std::int32_t IsStorageAvailableResponder::availability(const XmlElement::Ptr &root, const QString &storageClass)
{
    const bool available = root->attribute(u"available") == u"true";
    // A code counts only when it is the reply's one error.
    const std::vector<XmlElement::Ptr> errors = root->childrenNamed(u"error");
    const QString code = errors.size() == 1 ? errors.front()->attribute(u"code") : QString();
    // Tested before the class text, so a disabled service wins for "usb" too. With
    // available="true" and the single code 35, "online" gives ACCOUNT_NOT_PROVISIONED while "usb"
    // falls through to AVAILABLE. Two errors leave the code empty, and the flag alone decides.
    if (code == QString::number(MarvossError::SERVICE_DISABLED))
        return StorageAvailabilityVO::NOT_ENABLED;
    if (storageClass == u"online"
        && (code == QString::number(DruvelMarvossError::DRUVEL_ACCOUNT_NOT_BOUND)
            || code == QString::number(DruvelMarvossError::DRUVEL_CANNOT_LOGON_KINSA)
            || code == QString::number(DruvelMarvossError::DRUVEL_KINSA_ACCOUNT_NOT_ACTIVATED)))
        return StorageAvailabilityVO::ACCOUNT_NOT_PROVISIONED;
    return available ? StorageAvailabilityVO::AVAILABLE : StorageAvailabilityVO::UNAVAILABLE;
}

void IsStorageAvailableResponder::result(const ResultEvent &event)
{
    if (!event.result) {
        qCWarning(lcIsStorageAvailableResponder) << "storage availability reply is no XML document";
        fail(MarvossResponderBase::unreadableReplyErrors());
        return;
    }
    std::shared_ptr<StorageAvailabilityVO> answer;
    const std::int32_t available = availability(event.result, m_storageClass);
    if (m_storageClass == u"usb")
        answer = std::make_shared<StorageAvailabilityVO>(StorageAvailabilityVO::USB, available);
    else if (m_storageClass == u"online")
        answer = std::make_shared<StorageAvailabilityVO>(StorageAvailabilityVO::ONLINE, available);
    qCDebug(lcIsStorageAvailableResponder).noquote() << m_storageClass << "availability" << available;
    // Taken out first, because dispose would drop it uncalled.
    const Success success = std::exchange(m_success, nullptr);
    dispose();
    if (success)
        success(answer);
}

void IsStorageAvailableResponder::fault(const FaultEvent &event)
{
    qCWarning(lcIsStorageAvailableResponder).noquote() << "storage availability failed:" << event.faultString;
    fail({MarvossError(event.faultString, MarvossError::MARVOSS_CONNECTION)});
}

void IsStorageAvailableResponder::fail(const MarvossErrors &errors)
{
    // The callback and the class text are locals, so both stay valid if the callback releases this
    // responder.
    const Fault fault = std::exchange(m_fault, nullptr);
    const QString storageClass = m_storageClass;
    dispose();
    if (fault)
        fault(errors, storageClass);
}

void IsStorageAvailableResponder::dispose()
{
    // Both members are null before the old callbacks are destroyed at the closing brace, so a
    // captured object's destructor that calls back in finds nothing to run.
    const Success success = std::exchange(m_success, nullptr);
    const Fault fault = std::exchange(m_fault, nullptr);
}
