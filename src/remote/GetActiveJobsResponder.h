#pragma once

#include "remote/MarvossResponder.h"

// A user's recently active jobs: one JobVO per `job` child of the reply root, in order. The
// user id is kept for the log; the callbacks get the jobs or the errors alone.
class GetActiveJobsResponder final : public MarvossResponder<IMarvoss::Callback<const QList<IMarvoss::JobPtr> &>>
{
public:
    GetActiveJobsResponder(QString userId, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;

private:
    QString m_userId;
};
