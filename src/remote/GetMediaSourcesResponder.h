#pragma once

#include "model/MediaSourceVO.h"
#include "remote/MarvossResponder.h"

// The user's media sources: one per `mediaSource` child of the reply root, in order.
class GetMediaSourcesResponder final : public MarvossResponder<IMarvoss::Callback<const MediaSourceList &>>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;
};
