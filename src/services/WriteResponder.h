#pragma once

#include <QString>

#include <functional>
#include <memory>

// Reports the end of one disk-cache write, once: the success listener when the file was
// committed, or the fault listener after an I/O error. The node is the caller's own object,
// handed back unchanged.
class WriteResponder
{
public:
    using Node = std::shared_ptr<void>;
    using Listener = std::function<void(const QString &fileUrl, const Node &node)>;
    // Runs before the fault listener (the cache switches new entries off there).
    using FaultHook = std::function<void()>;

    WriteResponder(QString localURL, Listener onSuccess, Listener onFault, Node node, FaultHook faultHook = {});

    const QString &localURL() const { return m_localURL; }
    bool finished() const { return m_finished; }

    void onClose();
    void onIOError(const QString &reason);

private:
    // Drops the listeners and the node so that each write reports once.
    void finish();

    QString m_localURL;
    Listener m_successListener;
    Listener m_faultListener;
    Node m_queuedNode;
    FaultHook m_faultHook;
    bool m_finished = false;
};
