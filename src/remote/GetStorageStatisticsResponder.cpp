/*
 * Makes a storage report whose class comes from the request's text and whose sizes come from the
 * reply.
 */
#include "remote/GetStorageStatisticsResponder.h"

#include "model/StorageReportVO.h"
#include "platform/EcmaScript.h"

GetStorageStatisticsResponder::GetStorageStatisticsResponder(QString storageClass, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_storageClass(std::move(storageClass))
{
}

void GetStorageStatisticsResponder::onSuccess(const XmlElement::Ptr &document)
{
    // The default covers each text the two tests below do not match. They are case-sensitive:
    // "usb" gives USB, but "Usb" stays MARVOSS.
    std::int32_t storageClass = StorageReportVO::MARVOSS;
    if (m_storageClass == u"online")
        storageClass = StorageReportVO::ONLINE;
    else if (m_storageClass == u"usb")
        storageClass = StorageReportVO::USB;
    succeed(std::make_shared<StorageReportVO>(storageClass, EcmaScript::toNumber(document->attribute(u"totalBytes")),
                                              EcmaScript::toNumber(document->attribute(u"availableBytes")), 0));
}
