/*
 * Passes the whole reply root to ToolBox and delivers the device list.
 */
#include "remote/GetDiskSpaceReportResponder.h"

#include "remote/ToolBox.h"

void GetDiskSpaceReportResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(ToolBox::buildStorageDevices(document));
}
