#include "services/HttpByteFetcher.h"

#include "platform/BackgroundHttpService.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHttpByteFetcher, "clients.mobile.common.util.HttpByteFetcher", QtCriticalMsg)

namespace {

ByteFetchReply replyOf(const HttpResponse &response)
{
    ByteFetchReply reply;
    reply.status = response.status;
    reply.contentLength = response.contentLength;
    reply.body = response.body;
    reply.prepared = response.prepared;
    // A status error is the device's answer; anything else never completed.
    if (!response.ok() && response.error != HttpError::HttpStatus) {
        reply.transportFailed = true;
        reply.transportError = response.errorText();
        qCDebug(lcHttpByteFetcher) << "download failed:" << reply.transportError;
    }
    return reply;
}

} // namespace

std::shared_ptr<IByteFetcher> HttpByteFetcher::shared()
{
    static const std::shared_ptr<HttpByteFetcher> fetcher =
        std::make_shared<HttpByteFetcher>(BackgroundHttpService::shared());
    return fetcher;
}

HttpByteFetcher::HttpByteFetcher()
    : m_owned(std::make_unique<BackgroundHttpService>(QStringLiteral("HttpByteFetcher"))), m_service(m_owned.get())
{
}

HttpByteFetcher::HttpByteFetcher(BackgroundHttpService &service) : m_service(&service) {}

HttpByteFetcher::~HttpByteFetcher() = default;

IByteFetcher::Ticket HttpByteFetcher::fetch(const QString &url, Done done, Progress progress, Preparation prepare)
{
    // Sent as written: the cache keys files by this very text.
    HttpRequest request = HttpRequest::get(url.toUtf8());
    request.maxBodyBytes = MAX_BODY_BYTES;
    auto finished = [done = std::move(done)](const HttpResponse &response) { done(replyOf(response)); };
    BackgroundHttpService::Preparation preparation;
    if (prepare.work) {
        preparation.work = [work = std::move(prepare.work)](HttpResponse &response) {
            ByteFetchReply reply = replyOf(response);
            work(reply);
            response.prepared = std::move(reply.prepared);
            // A reply has no headers: they go here rather than on the asking thread.
            response.headers = {};
        };
        preparation.threads = std::move(prepare.threads);
    }
    // In the line only once it was asked for (a cache's): a lone download never waits behind it.
    return m_keepsLine
               ? m_service->download(std::move(request), std::move(finished), std::move(progress),
                                     std::move(preparation))
               : m_service->send(std::move(request), std::move(finished), std::move(progress), std::move(preparation));
}

void HttpByteFetcher::cancel(Ticket ticket)
{
    m_service->cancel(ticket);
}

bool HttpByteFetcher::limitTransfers(int count)
{
    m_keepsLine = true;
    m_service->setDownloadLimit(count);
    return true;
}
