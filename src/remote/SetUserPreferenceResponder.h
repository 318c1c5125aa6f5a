#pragma once

#include "remote/MarvossResponder.h"

// The preferences after a change of the user's preferences: one PreferenceVO per
// `preference` child of the reply root. A failure gives the pairs that were sent (their
// values are already in the records) and the errors. Never logs the reply.
class SetUserPreferenceResponder final
    : public MarvossResponder<IMarvoss::PreferencesSuccess, IMarvoss::PreferencesFault>
{
public:
    SetUserPreferenceResponder(IMarvoss::PreferencePairs pairs, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

protected:
    bool logsReplyContent() const override { return false; }

private:
    IMarvoss::PreferencePairs m_pairs;
};
