#pragma once

#include "remote/MarvossResponder.h"

// The device's own capacity (class 3): total and available from the reply root's `total`
// and `free`, nothing reserved.
class GetDiskspaceResponder final : public MarvossResponder<IMarvoss::Callback<const IMarvoss::StorageReportPtr &>>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;
};
