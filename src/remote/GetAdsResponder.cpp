/*
 * Converts the reply root to an ad descriptor and passes it on.
 */
#include "remote/GetAdsResponder.h"

#include "remote/ToolBox.h"

void GetAdsResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(ToolBox::buildAd(document));
}
