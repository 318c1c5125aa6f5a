/*
 * Splits one batch reply into separate replies and feeds each to the responder of its call. The
 * batch callback runs first, then the responses are handled in document order. The calls are
 * shared objects, and a cleared responder marks one as answered.
 */
#include "remote/ExecuteBatchRPCResponder.h"

#include "model/RPCVO.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcExecuteBatchRPCResponder, "common.remote.ExecuteBatchRPCResponder", QtCriticalMsg)

ExecuteBatchRPCResponder::ExecuteBatchRPCResponder(QList<std::shared_ptr<RPCVO>> calls, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)), m_calls(std::move(calls))
{
}

std::shared_ptr<RPCVO> ExecuteBatchRPCResponder::findRPCByHref(const QList<std::shared_ptr<RPCVO>> &calls, const QString &href)
{
    for (const std::shared_ptr<RPCVO> &call : calls) {
        // A call already answered (or never filled) has no responder, and an empty href
        // names no request.
        if (call && call->responder() && !call->href().isEmpty() && call->href() == href)
            return call;
    }
    return nullptr;
}

void ExecuteBatchRPCResponder::onSuccess(const XmlElement::Ptr &document)
{
    // The loop runs after succeed() and reads this copy, so dispose() emptying m_calls does not
    // cut it short.
    const QList<std::shared_ptr<RPCVO>> calls = m_calls;
    succeed(calls);

    for (const XmlElement::Ptr &response : document->childrenNamed(u"response")) {
        const std::shared_ptr<RPCVO> call = findRPCByHref(calls, response->attribute(u"href"));
        if (!call) {
            qCDebug(lcExecuteBatchRPCResponder) << "batch response for no waiting call skipped";
            continue;
        }
        // Held locally because the next line makes the call let go of its responder, which is
        // still needed to deliver the reply.
        const std::shared_ptr<MarvossResponderBase> responder = call->responder();
        call->setResponder(nullptr);
        call->setHref(QString());
        call->setMethod(QString());

        ResultEvent reply;
        // Each part is delivered as a 200 reply with its first child as the result. A response
        // without children gives a null result and emptyBody true.
        reply.status = 200;
        if (!response->children().empty())
            reply.result = response->children().front();
        reply.emptyBody = !reply.result;
        responder->result(reply);
    }
}

void ExecuteBatchRPCResponder::dispose()
{
    m_calls.clear();
    MarvossResponder::dispose();
}
