#pragma once

// A byte fetcher that the test answers by hand, or through a responder function. A fetch's
// preparation runs as its answer is given, on the test's thread, before done.

#include "services/IByteFetcher.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <functional>

class FakeByteFetcher : public IByteFetcher
{
public:
    using Responder = std::function<ByteFetchReply(const QString &url)>;

    static ByteFetchReply ok(const QByteArray &body)
    {
        ByteFetchReply reply;
        reply.status = 200;
        reply.contentLength = body.size();
        reply.body = body;
        return reply;
    }
    static ByteFetchReply status(int code)
    {
        ByteFetchReply reply = ok("error page");
        reply.status = code;
        return reply;
    }
    static ByteFetchReply truncated(const QByteArray &body, qint64 sent)
    {
        ByteFetchReply reply = ok(body.left(sent));
        reply.contentLength = body.size();
        return reply;
    }
    static ByteFetchReply transportFailure()
    {
        ByteFetchReply reply;
        reply.transportFailed = true;
        reply.transportError = QStringLiteral("connection refused");
        return reply;
    }

    // Answers every fetch at once (in a later event) when set; else fetches wait for answer().
    Responder responder;
    // Whether it says it keeps a line of its own, and the bound it was last asked for.
    bool keepsLine = false;
    int transferLimit = 0;
    QStringList fetched;
    // The URLs of the fetches given up while they waited.
    QStringList cancelled;

    Ticket fetch(const QString &url, Done done, Progress progress = {}, Preparation prepare = {}) override
    {
        fetched.append(url);
        const Ticket ticket = ++m_lastTicket;
        if (responder) {
            const ByteFetchReply reply = prepared(responder(url), prepare);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [done, reply] { done(reply); }, Qt::QueuedConnection);
            return ticket;
        }
        m_pending.append({url, std::move(done), std::move(progress), std::move(prepare), ticket});
        return ticket;
    }

    bool limitTransfers(int count) override
    {
        transferLimit = count;
        return keepsLine;
    }

    void cancel(Ticket ticket) override
    {
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            if (m_pending[i].ticket == ticket) {
                cancelled.append(m_pending.takeAt(i).url);
                return;
            }
        }
    }

    // Tells the oldest waiting fetch of the URL how much has arrived; false when none waits
    // (or it asked for no progress).
    bool progress(const QString &url, qint64 received, qint64 total)
    {
        for (const Pending &p : std::as_const(m_pending)) {
            if (p.url == url && p.progress) {
                p.progress(received, total);
                return true;
            }
        }
        return false;
    }

    int pendingCount() const { return int(m_pending.size()); }
    QStringList pendingUrls() const
    {
        QStringList urls;
        for (const Pending &p : m_pending)
            urls.append(p.url);
        return urls;
    }
    // Answers the oldest waiting fetch of the URL (any URL when empty); false when none waits.
    bool answer(const ByteFetchReply &reply, const QString &url = {})
    {
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            if (url.isEmpty() || m_pending[i].url == url) {
                const Pending pending = m_pending.takeAt(i);
                pending.done(prepared(reply, pending.prepare));
                return true;
            }
        }
        return false;
    }

private:
    struct Pending
    {
        QString url;
        Done done;
        Progress progress;
        Preparation prepare;
        Ticket ticket = 0;
    };

    static ByteFetchReply prepared(ByteFetchReply reply, const Preparation &prepare)
    {
        if (prepare.work)
            prepare.work(reply);
        return reply;
    }
    QList<Pending> m_pending;
    Ticket m_lastTicket = 0;
};
