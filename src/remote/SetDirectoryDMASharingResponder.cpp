/*
 * Builds the shared node from a sharing reply and passes it on after the folder the request was
 * for, or takes the fault path when no node results.
 */
#include "remote/SetDirectoryDMASharingResponder.h"

#include "model/FolderVO.h"
#include "remote/ToolBox.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSetDirectoryDMASharingResponder, "common.remote.SetDirectoryDMASharingResponder", QtCriticalMsg)

SetDirectoryDMASharingResponder::SetDirectoryDMASharingResponder(IMarvoss::FolderPtr folder, SuccessCallback success,
                                                                 FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_folder(std::move(folder))
{
}

void SetDirectoryDMASharingResponder::onSuccess(const XmlElement::Ptr &document)
{
    // The merge happens here, before the callback runs, so a folder that is the map's node already
    // has its new state by then.
    const IMarvoss::AssetPtr updated = ToolBox::buildAssetVO(document);
    if (!updated) {
        qCWarning(lcSetDirectoryDMASharingResponder) << "sharing reply of no known kind";
        onFault(unreadableReplyErrors());
        return;
    }
    // Keeps the folder alive through the callback if dispose() drops the member.
    const IMarvoss::FolderPtr folder = m_folder;
    succeed(folder, updated);
}

void SetDirectoryDMASharingResponder::dispose()
{
    m_folder.reset();
    MarvossResponder::dispose();
}
