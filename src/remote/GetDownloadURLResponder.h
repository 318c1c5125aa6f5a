#pragma once

#include "remote/MarvossResponder.h"

// The path of the zip archive: the path the request went to + "/" + the reply root's
// `token` (nothing after the "/" when there is none). A path only; the caller adds the
// device base URL and the session. The reply carries a download token, so it is never logged.
class GetDownloadURLResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::Assets &, const QString &>,
                              IMarvoss::Callback<const IMarvoss::Assets &, const MarvossErrors &>>
{
public:
    GetDownloadURLResponder(IMarvoss::Assets assets, QString path, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;
    void dispose() override;

protected:
    bool logsReplyContent() const override { return false; }

private:
    IMarvoss::Assets m_assets;
    QString m_path;
};
