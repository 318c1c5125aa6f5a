/*
 * Completes the request's own path with the token from the reply and returns it with the assets it
 * was asked for.
 */
#include "remote/GetDownloadURLResponder.h"

GetDownloadURLResponder::GetDownloadURLResponder(IMarvoss::Assets assets, QString path, SuccessCallback success,
                                                 FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_assets(std::move(assets)), m_path(std::move(path))
{
}

void GetDownloadURLResponder::onSuccess(const XmlElement::Ptr &document)
{
    const IMarvoss::Assets assets = m_assets;
    // A path "/zip" and token "abc" give "/zip/abc"; without a token the result is "/zip/" and
    // still counts as success.
    const QString path = m_path + u'/' + document->attribute(u"token");
    succeed(assets, path);
}

void GetDownloadURLResponder::onFault(const MarvossErrors &errors)
{
    const IMarvoss::Assets assets = m_assets;
    fail(assets, errors);
}

void GetDownloadURLResponder::dispose()
{
    m_assets.clear();
    MarvossResponder::dispose();
}
