#pragma once

#include "model/StorageDeviceVO.h"
#include "remote/MarvossResponder.h"

// The disk-space warnings: the storage devices of the reply root, permanent devices first.
class GetDiskSpaceReportResponder final : public MarvossResponder<IMarvoss::Callback<const StorageDeviceList &>>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;
};
