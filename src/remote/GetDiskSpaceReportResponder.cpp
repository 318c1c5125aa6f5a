#include "remote/GetDiskSpaceReportResponder.h"

#include "shell/ToolBox.h"

void GetDiskSpaceReportResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(ToolBox::buildStorageDevices(document));
}
