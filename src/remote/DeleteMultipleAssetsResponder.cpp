/*
 * Keeps a list of nodes until their request is answered, then hands back the whole list without
 * reading the reply.
 */
#include "remote/DeleteMultipleAssetsResponder.h"

DeleteMultipleAssetsResponder::DeleteMultipleAssetsResponder(IMarvoss::Assets assets, SuccessCallback success,
                                                             FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_assets(std::move(assets))
{
}

void DeleteMultipleAssetsResponder::onSuccess(const XmlElement::Ptr &)
{
    // The callback reads this copy, so dispose() clearing m_assets cannot empty its list.
    const IMarvoss::Assets assets = m_assets;
    succeed(assets);
}

void DeleteMultipleAssetsResponder::dispose()
{
    m_assets.clear();
    MarvossResponder::dispose();
}
