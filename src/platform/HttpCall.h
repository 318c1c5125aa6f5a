#pragma once

#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <functional>
#include <memory>

class HttpService;

// What a caller hears of one request; every handler runs on the thread of the service that
// sent it, after send() returned, and never from inside the transport.
struct HttpHandlers
{
    // The final status and headers are known; the body has not been delivered yet.
    std::function<void(const HttpResponse &head)> onHeaders;
    // A piece of the body. When set, the body is streamed here and not kept in the response.
    std::function<void(QByteArrayView chunk)> onData;
    // The end: exactly once per request, unless it was aborted.
    std::function<void(const HttpResponse &response)> onFinished;
};

// One request in flight. The service keeps it alive until it ends, so a caller that needs
// nothing more than its handlers may drop the handle.
class HttpCall : public std::enable_shared_from_this<HttpCall>
{
    struct PrivateTag {};

public:
    using Ptr = std::shared_ptr<HttpCall>;

    HttpCall(PrivateTag, HttpService *service, HttpRequest request, HttpHandlers handlers);
    ~HttpCall();
    HttpCall(const HttpCall &) = delete;
    HttpCall &operator=(const HttpCall &) = delete;

    // Stops the request; no handler runs afterwards. Harmless once it has ended. Call on the
    // thread of the service that sent it.
    void abort();
    bool isFinished() const { return m_finished; }
    const HttpRequest &request() const { return m_request; }
    qint64 bytesReceived() const { return m_response.bytesReceived; }
    qint64 contentLength() const { return m_response.contentLength; }
    int status() const { return m_response.status; }

private:
    friend class HttpService;

    static Ptr create(HttpService *service, HttpRequest request, HttpHandlers handlers);
    // Prepares the transport handle for m_currentUrl; false when that is impossible.
    bool prepare();
    void releaseHandle();
    // Called by the transport.
    static size_t headerCallback(char *data, size_t size, size_t count, void *self);
    static size_t writeCallback(char *data, size_t size, size_t count, void *self);
    size_t onHeaderLine(QByteArrayView line);
    size_t onBody(const char *data, size_t length);
    // After the transport reported the end of the current leg: false when it follows a
    // redirect (a new leg starts), true when the call has its final result.
    bool completeLeg(int transportCode);
    bool hasWork() const;
    // Hands what arrived to the handlers; returns after the call ended or nothing is left.
    void deliver();

    HttpService *m_service;
    HttpRequest m_request;
    HttpHandlers m_handlers;
    HttpResponse m_response;
    QByteArray m_currentUrl;
    QByteArray m_pendingData;
    QByteArray m_caBundle; // shared with the service; curl points into it
    QElapsedTimer m_elapsed;
    void *m_easy = nullptr;          // CURL*
    void *m_headerList = nullptr;    // curl_slist*
    bool m_postBody = false;         // the current leg sends the body
    bool m_write = false;            // the request may change something on the server
    bool m_headersComplete = false;  // final headers of the current leg are in
    bool m_headersDelivered = false;
    bool m_redirectLeg = false;      // the current leg answered with a redirect
    bool m_tooLarge = false;
    bool m_ended = false;            // final result known, not yet delivered
    bool m_finished = false;         // delivered or aborted
    bool m_delivering = false;
    bool m_active = false;           // added to the transport
    bool m_queued = false;           // in the service's ready list
};
