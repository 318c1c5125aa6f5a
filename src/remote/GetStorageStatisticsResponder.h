#pragma once

#include "remote/MarvossResponder.h"

// The capacity of a backup storage class: class 1 for "online", 2 for "usb" and 3 for any
// other class text, total and available from the reply root's `totalBytes` and
// `availableBytes`, nothing reserved.
class GetStorageStatisticsResponder final : public MarvossResponder<IMarvoss::Callback<const IMarvoss::StorageReportPtr &>>
{
public:
    GetStorageStatisticsResponder(QString storageClass, SuccessCallback success, FaultCallback fault);
    void onSuccess(const XmlElement::Ptr &document) override;

private:
    QString m_storageClass;
};
