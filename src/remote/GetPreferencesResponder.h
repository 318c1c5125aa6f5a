#pragma once

#include "remote/MarvossResponder.h"

// The user's or the server's preferences: one PreferenceVO per `preference` child of the
// reply root. Preference values may be credentials, so the reply is never logged.
class GetPreferencesResponder final : public MarvossResponder<IMarvoss::PreferencesSuccess>
{
public:
    using MarvossResponder::MarvossResponder;
    void onSuccess(const XmlElement::Ptr &document) override;

    static IMarvoss::Preferences build(const XmlElement::Ptr &document);

protected:
    bool logsReplyContent() const override { return false; }
};
