#pragma once

#include "remote/MarvossResponder.h"

// The number of updates on offer for a module: the reply root's `updates` by the ECMAScript
// number rule (0 when absent, not-a-number for a text that is none).
class checkModuleUpdatesResponder final : public MarvossResponder<IMarvoss::Callback<double>>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;
};
