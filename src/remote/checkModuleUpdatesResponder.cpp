/*
 * Converts the count on receipt, so the callback gets a double.
 */
#include "remote/checkModuleUpdatesResponder.h"

#include "platform/EcmaScript.h"

void checkModuleUpdatesResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(EcmaScript::toNumber(document->attribute(u"updates")));
}
