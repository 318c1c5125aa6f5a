/*
 * Builds one node from the reply root and returns it beside the href of the request, which lets
 * the caller match the answer to its question. A root that yields no node takes the fault path
 * with the same href.
 */
#include "remote/GetDirectoryAncestorsResponder.h"

#include "model/AssetVO.h"
#include "remote/ToolBox.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGetDirectoryAncestorsResponder, "common.remote.GetDirectoryAncestorsResponder", QtCriticalMsg)

GetDirectoryAncestorsResponder::GetDirectoryAncestorsResponder(QString href, SuccessCallback success,
                                                               FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_href(std::move(href))
{
}

void GetDirectoryAncestorsResponder::onSuccess(const XmlElement::Ptr &document)
{
    IMarvoss::AssetPtr node = ToolBox::buildAssetVO(document);
    if (!node) {
        qCWarning(lcGetDirectoryAncestorsResponder) << "ancestor reply of no known kind";
        onFault(unreadableReplyErrors());
        return;
    }
    // The callback gets a temporary copy of the href, so its argument does not hang on this
    // object's member.
    succeed(QString(m_href), node);
}

void GetDirectoryAncestorsResponder::onFault(const MarvossErrors &errors)
{
    fail(QString(m_href), errors);
}
