/*
 * Passes on the preferences that GetPreferencesResponder builds from the reply, or on a fault the
 * pairs that were sent, followed by the errors.
 */
#include "remote/SetServerPreferenceResponder.h"

#include "model/PreferenceVO.h"
#include "remote/GetPreferencesResponder.h"

SetServerPreferenceResponder::SetServerPreferenceResponder(IMarvoss::PreferencePairs pairs, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_pairs(std::move(pairs))
{
}

void SetServerPreferenceResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(GetPreferencesResponder::build(document));
}

void SetServerPreferenceResponder::onFault(const MarvossErrors &errors)
{
    // The copy keeps its pairs if dispose() clears the member during the callback.
    const IMarvoss::PreferencePairs pairs = m_pairs;
    fail(pairs, errors);
}

void SetServerPreferenceResponder::dispose()
{
    m_pairs.clear();
    MarvossResponder::dispose();
}
