#include "remote/GetMediaSourcesResponder.h"

#include "shell/ToolBox.h"

void GetMediaSourcesResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(ToolBox::buildMediaSources(document->childrenNamed(u"mediaSource")));
}
