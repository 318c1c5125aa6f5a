/*
 * Makes a fresh storage report from two attributes of the reply root; its class is fixed, unlike
 * in GetStorageStatisticsResponder.
 */
#include "remote/GetDiskspaceResponder.h"

#include "model/StorageReportVO.h"
#include "platform/EcmaScript.h"

void GetDiskspaceResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(std::make_shared<StorageReportVO>(StorageReportVO::MARVOSS, EcmaScript::toNumber(document->attribute(u"total")),
                                              EcmaScript::toNumber(document->attribute(u"free")), 0));
}
