#pragma once

#include "model/AdVO.h"
#include "remote/MarvossResponder.h"

// An advertisement page's descriptor, built from the reply root.
class GetAdsResponder final : public MarvossResponder<IMarvoss::Callback<const std::shared_ptr<AdVO> &>>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;
};
