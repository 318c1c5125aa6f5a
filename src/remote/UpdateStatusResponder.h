#pragma once

#include "remote/MarvossResponder.h"

// The state of an update command: the reply root as text (its text when it holds no child
// elements, else the root written out as XML).
class UpdateStatusResponder final : public MarvossResponder<IMarvoss::Callback<const QString &>>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;
};
