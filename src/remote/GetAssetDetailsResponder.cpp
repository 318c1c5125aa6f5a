/*
 * Uses a details reply to refresh shared nodes, then returns the node the caller asked about, or
 * that node with the errors.
 */
#include "remote/GetAssetDetailsResponder.h"

#include "model/AssetVO.h"
#include "remote/ToolBox.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGetAssetDetailsResponder, "common.remote.GetAssetDetailsResponder", QtCriticalMsg)

GetAssetDetailsResponder::GetAssetDetailsResponder(IMarvoss::AssetPtr asset, SuccessCallback success,
                                                   FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_asset(std::move(asset))
{
}

void GetAssetDetailsResponder::onSuccess(const XmlElement::Ptr &document)
{
    // Called for its effect on the identity map; the returned node is only tested for null. The
    // caller's node shows the new details only if it is the one registered there.
    if (!ToolBox::buildAssetVO(document)) {
        qCWarning(lcGetAssetDetailsResponder) << "details reply of no known kind; nothing merged";
        // Goes through onFault() so the caller gets its node back with the errors.
        onFault(unreadableReplyErrors());
        return;
    }
    const IMarvoss::AssetPtr asset = m_asset;
    succeed(asset);
}

void GetAssetDetailsResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::AssetPtr asset = m_asset;
    fail(asset, errors);
}

void GetAssetDetailsResponder::dispose()
{
    m_asset.reset();
    MarvossResponder::dispose();
}
