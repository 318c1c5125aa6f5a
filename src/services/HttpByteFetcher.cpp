#include "services/HttpByteFetcher.h"

#include "platform/HttpService.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHttpByteFetcher, "clients.mobile.common.util.HttpByteFetcher", QtCriticalMsg)

std::shared_ptr<IByteFetcher> HttpByteFetcher::shared()
{
    static const std::shared_ptr<IByteFetcher> fetcher = std::make_shared<HttpByteFetcher>();
    return fetcher;
}

void HttpByteFetcher::fetch(const QString &url, Done done)
{
    // Sent as written: the cache keys files by this very text.
    HttpRequest request = HttpRequest::get(url.toUtf8());
    request.maxBodyBytes = MAX_BODY_BYTES;
    HttpHandlers handlers;
    handlers.onFinished = [done = std::move(done)](const HttpResponse &response) {
        ByteFetchReply reply;
        reply.status = response.status;
        reply.contentLength = response.contentLength;
        reply.body = response.body;
        // A status error is the device's answer; anything else never completed.
        if (!response.ok() && response.error != HttpError::HttpStatus) {
            reply.transportFailed = true;
            reply.transportError = response.errorText();
            qCDebug(lcHttpByteFetcher) << "download failed:" << reply.transportError;
        }
        done(reply);
    };
    HttpService::instance().send(request, std::move(handlers));
}
