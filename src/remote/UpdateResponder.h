#pragma once

#include "remote/MarvossResponder.h"

// A software update on offer: the reply root's `filename`, then its `content` (each empty
// when absent).
class UpdateResponder final : public MarvossResponder<IMarvoss::Callback<const QString &, const QString &>>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;
};
