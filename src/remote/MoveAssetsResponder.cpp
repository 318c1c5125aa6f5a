/*
 * Builds the moved nodes from the reply and passes them to the success callback with the two
 * folders and the asset list given at construction.
 */
#include "remote/MoveAssetsResponder.h"

#include "model/FolderVO.h"
#include "remote/CopyAssetsResponder.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMoveAssetsResponder, "common.remote.MoveAssetsResponder", QtCriticalMsg)

MoveAssetsResponder::MoveAssetsResponder(IMarvoss::FolderPtr source, IMarvoss::FolderPtr target,
                                         IMarvoss::Assets assets, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)),
      m_source(std::move(source)),
      m_target(std::move(target)),
      m_assets(std::move(assets))
{
}

void MoveAssetsResponder::onSuccess(const XmlElement::Ptr &document)
{
    const IMarvoss::Assets moved = CopyAssetsResponder::buildCopies(document);
    // succeed() calls dispose() before the callback, and that empties the members. These local
    // copies keep the arguments valid until the callback returns.
    const IMarvoss::FolderPtr source = m_source;
    const IMarvoss::FolderPtr target = m_target;
    const IMarvoss::Assets assets = m_assets;
    succeed(source, target, assets, moved);
}

// Also runs after a fault, through the inherited onFault.
void MoveAssetsResponder::dispose()
{
    m_source.reset();
    m_target.reset();
    m_assets.clear();
    MarvossResponder::dispose();
}
