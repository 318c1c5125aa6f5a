/*
 * Delivers the list ToolBox builds from the reply's source elements.
 */
#include "remote/GetMediaSourcesResponder.h"

#include "remote/ToolBox.h"

void GetMediaSourcesResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(ToolBox::buildMediaSources(document->childrenNamed(u"mediaSource")));
}
