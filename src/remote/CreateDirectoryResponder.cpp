/*
 * Builds a folder node from the reply and returns it with the parent and the requested name, or
 * turns a reply that gives no node into a fault.
 */
#include "remote/CreateDirectoryResponder.h"

#include "model/FolderVO.h"
#include "remote/ToolBox.h"

#include <QLoggingCategory>

// The default level is critical, so the warning below shows only when logging rules enable it.
Q_LOGGING_CATEGORY(lcCreateDirectoryResponder, "common.remote.CreateDirectoryResponder", QtCriticalMsg)

CreateDirectoryResponder::CreateDirectoryResponder(IMarvoss::FolderPtr parent, QString name, SuccessCallback success,
                                                   FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_parent(std::move(parent)), m_name(std::move(name))
{
}

void CreateDirectoryResponder::onSuccess(const XmlElement::Ptr &document)
{
    const IMarvoss::AssetPtr folder = ToolBox::buildAssetVO(document);
    if (!folder) {
        qCWarning(lcCreateDirectoryResponder) << "new folder reply of no known kind";
        // Takes the ordinary fault path, and the return keeps the success callback from running as
        // well.
        onFault(unreadableReplyErrors());
        return;
    }
    const IMarvoss::FolderPtr parent = m_parent;
    const QString name = m_name;
    succeed(parent, name, folder);
}

void CreateDirectoryResponder::dispose()
{
    m_parent.reset();
    MarvossResponder::dispose();
}
