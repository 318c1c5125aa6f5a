/*
 * Leaves reading the reply to GetPreferencesResponder; a fault hands the sent pairs back ahead of
 * the errors, and dispose() releases them.
 */
#include "remote/SetUserPreferenceResponder.h"

#include "model/PreferenceVO.h"
#include "remote/GetPreferencesResponder.h"

SetUserPreferenceResponder::SetUserPreferenceResponder(IMarvoss::PreferencePairs pairs, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_pairs(std::move(pairs))
{
}

void SetUserPreferenceResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(GetPreferencesResponder::build(document));
}

void SetUserPreferenceResponder::onFault(const MarvossErrors &errors)
{
    // Copied because dispose() empties m_pairs, which the callback may still be reading.
    const IMarvoss::PreferencePairs pairs = m_pairs;
    fail(pairs, errors);
}

void SetUserPreferenceResponder::dispose()
{
    m_pairs.clear();
    MarvossResponder::dispose();
}
