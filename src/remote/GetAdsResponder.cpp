#include "remote/GetAdsResponder.h"

#include "shell/ToolBox.h"

void GetAdsResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(ToolBox::buildAd(document));
}
