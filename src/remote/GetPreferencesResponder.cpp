/*
 * Turns the reply's preference elements into records in document order.
 */
#include "remote/GetPreferencesResponder.h"

#include "model/PreferenceVO.h"

// Static and free of callbacks, so it works without a responder; no matching child gives an empty
// list.
IMarvoss::Preferences GetPreferencesResponder::build(const XmlElement::Ptr &document)
{
    IMarvoss::Preferences preferences;
    for (const XmlElement::Ptr &child : document->childrenNamed(u"preference"))
        preferences.append(std::make_shared<PreferenceVO>(child));
    return preferences;
}

void GetPreferencesResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(build(document));
}
