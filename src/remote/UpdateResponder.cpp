/*
 * Passes two attributes of the reply root straight to the success callback.
 */
#include "remote/UpdateResponder.h"

void UpdateResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(document->attribute(u"filename"), document->attribute(u"content"));
}
