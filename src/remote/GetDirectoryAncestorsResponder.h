#pragma once

#include "remote/MarvossResponder.h"

// A node's ancestor tree: the href asked for and the shared node built from the reply root
// (a root of no known kind is an unreadable reply); a failure gives the href and the errors.
//
class GetDirectoryAncestorsResponder final
    : public MarvossResponder<IMarvoss::Callback<const QString &, const IMarvoss::AssetPtr &>,
                              IMarvoss::Callback<const QString &, const MarvossErrors &>>
{
public:
    GetDirectoryAncestorsResponder(QString href, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;

private:
    QString m_href;
};
