#pragma once

#include "common/IDispose.h"
#include "platform/IResponder.h"
#include "remote/IMarvoss.h"

// Whether a backup storage class can be used, read from the reply without the reply rules:
// `available` = "true" and a single error code decide (29: the service is disabled; 35, 36
// or 47: no usable account, for "online" only). The success callback gets the answer for
// every reply, even one that names a session time-out, and none for a class other than
// "online" and "usb"; nothing goes to the shell. A reply that is no XML document, and a
// transport failure (error 500 with the failure's text), go to the fault callback with the
// class text.
class IsStorageAvailableResponder final : public IResponder, public IDispose
{
public:
    using Success = IMarvoss::Callback<const std::shared_ptr<StorageAvailabilityVO> &>;
    using Fault = IMarvoss::Callback<const MarvossErrors &, const QString &>;

    IsStorageAvailableResponder(QString storageClass, Success success, Fault fault);

    void result(const ResultEvent &event) override;
    void fault(const FaultEvent &event) override;
    void dispose() override;

    // The availability that a reply root gives for the class text.
    static std::int32_t availability(const XmlElement::Ptr &root, const QString &storageClass);

private:
    void fail(const MarvossErrors &errors);

    QString m_storageClass;
    Success m_success;
    Fault m_fault;
};
