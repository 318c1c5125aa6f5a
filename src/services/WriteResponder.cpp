/*
 * Turns the end of a cache write into one listener call; whichever of onClose and onIOError comes
 * first wins, and later calls return at once.
 */
#include "services/WriteResponder.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWriteResponder, "clients.mobile.common.model.WriteResponder", QtCriticalMsg)

WriteResponder::WriteResponder(QString localURL, Listener onSuccess, Listener onFault, Node node, FaultHook faultHook)
    : m_localURL(std::move(localURL))
    , m_successListener(std::move(onSuccess))
    , m_faultListener(std::move(onFault))
    , m_queuedNode(std::move(node))
    , m_faultHook(std::move(faultHook))
{
}

void WriteResponder::onClose()
{
    if (m_finished)
        return;
    // Taken out first: a listener may start work that ends in this responder again.
    Listener listener = std::move(m_successListener);
    // The local copy keeps the node alive for the listener after finish() has released the member.
    Node node = m_queuedNode;
    finish();
    if (listener)
        listener(m_localURL, node);
}

void WriteResponder::onIOError(const QString &reason)
{
    if (m_finished)
        return;
    qCWarning(lcWriteResponder) << "cache write failed:" << reason;
    Listener listener = std::move(m_faultListener);
    FaultHook hook = std::move(m_faultHook);
    Node node = m_queuedNode;
    finish();
    // Runs on the locals, since finish() has already emptied the members; the responder counts as
    // finished by the time either callback runs.
    if (hook)
        hook();
    if (listener)
        listener(m_localURL, node);
}

void WriteResponder::finish()
{
    m_finished = true;
    m_successListener = nullptr;
    m_faultListener = nullptr;
    m_faultHook = nullptr;
    m_queuedNode.reset();
}
