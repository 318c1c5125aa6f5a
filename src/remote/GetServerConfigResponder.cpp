/*
 * Delivers the server configuration and may store its release in the shared Marvoss instance.
 */
#include "remote/GetServerConfigResponder.h"

#include "model/ServerConfigVO.h"
#include "remote/Marvoss.h"

void GetServerConfigResponder::onSuccess(const XmlElement::Ptr &document)
{
    auto config = std::make_shared<ServerConfigVO>(document);
    const std::shared_ptr<IMarvoss> marvoss = Marvoss::getInstance();
    // Stored before succeed(), so requests made from the callback already carry it.
    if (marvoss->getReleaseVersion().isEmpty())
        marvoss->setReleaseVersion(config->release());
    succeed(config);
}
