/*
 * Hands the reply root to the success callback as plain text.
 */
#include "remote/UpdateStatusResponder.h"

void UpdateStatusResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(document->textForm());
}
