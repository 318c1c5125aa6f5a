#pragma once

#include "remote/MarvossResponder.h"

#include <QList>

// The answer of a batch request. Once the reply as a whole has passed the reply rules, the
// batch's success callback gets the call list; then each `response` child goes, as the reply
// of its own request, to the responder of the first call that carries its href. That call
// gives up its responder, href and method, so a second `response` with the same href reaches
// the next call that carries it. A failure of the batch itself reaches only the batch's
// fault callback.
class ExecuteBatchRPCResponder final : public MarvossResponder<IMarvoss::Callback<const QList<std::shared_ptr<RPCVO>> &>>
{
public:
    ExecuteBatchRPCResponder(QList<std::shared_ptr<RPCVO>> calls, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

    // The first call with exactly that href that still waits for its answer.
    static std::shared_ptr<RPCVO> findRPCByHref(const QList<std::shared_ptr<RPCVO>> &calls, const QString &href);

private:
    QList<std::shared_ptr<RPCVO>> m_calls;
};
