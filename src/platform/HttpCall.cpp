#include "platform/HttpCall.h"

#include "platform/HttpService.h"

#include <QLoggingCategory>

#include <curl/curl.h>

#include <algorithm>

Q_LOGGING_CATEGORY(lcHttpCall, "platform.HttpCall", QtCriticalMsg)

namespace {

struct Origin
{
    QByteArray scheme;
    QByteArray host;
    QByteArray port;
    bool valid = false;
    bool operator==(const Origin &o) const
    {
        return valid && o.valid && scheme.compare(o.scheme, Qt::CaseInsensitive) == 0
            && host.compare(o.host, Qt::CaseInsensitive) == 0 && port == o.port;
    }
};

Origin originOf(const QByteArray &url)
{
    Origin origin;
    CURLU *u = curl_url();
    if (!u)
        return origin;
    if (curl_url_set(u, CURLUPART_URL, url.constData(), 0) == CURLUE_OK) {
        char *scheme = nullptr;
        char *host = nullptr;
        char *port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK
            && curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK
            && curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            origin.scheme = scheme;
            origin.host = host;
            origin.port = port;
            origin.valid = true;
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return origin;
}

// The URL as it goes on the wire: in the path, the bytes a URL cannot carry (space, control
// characters, DEL and every byte of a non-ASCII letter's UTF-8) are percent-encoded, so that a
// device file name with spaces or accented letters makes a valid path. Existing escapes, the
// authority and the query stay exactly as built.
QByteArray wireUrl(const QByteArray &url)
{
    const qsizetype scheme = url.indexOf("://");
    qsizetype start = scheme < 0 ? 0 : scheme + 3;
    while (start < url.size() && url[start] != '/' && url[start] != '?' && url[start] != '#')
        ++start;
    qsizetype end = start;
    while (end < url.size() && url[end] != '?' && url[end] != '#')
        ++end;
    auto unsafe = [](char c) { return uchar(c) <= 0x20 || uchar(c) >= 0x7F; };
    if (std::none_of(url.begin() + start, url.begin() + end, unsafe))
        return url;
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out = url.first(start);
    out.reserve(url.size() + 16);
    for (qsizetype i = start; i < end; ++i) {
        const char c = url[i];
        if (unsafe(c)) {
            out += '%';
            out += hex[uchar(c) >> 4];
            out += hex[uchar(c) & 0xF];
        } else {
            out += c;
        }
    }
    out += url.sliced(end);
    return out;
}

// Whether the request may change something on the server: its verb, or the verb its "method"
// query value asks the device for, is not GET.
bool changesSomething(const HttpRequest &request)
{
    if (request.method != HttpRequest::Method::Get)
        return true;
    const qsizetype q = request.url.indexOf('?');
    if (q < 0)
        return false;
    const qsizetype fragment = request.url.indexOf('#', q);
    const QByteArray query = request.url.mid(q + 1, fragment < 0 ? -1 : fragment - q - 1);
    for (const QByteArray &pair : query.split('&')) {
        if (pair.startsWith("method=") && pair.sliced(7).compare("GET", Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

HttpError errorFor(CURLcode code, bool gotHeaders)
{
    switch (code) {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    case CURLE_COULDNT_CONNECT:
        return HttpError::ConnectionRefused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpError::HostNotFound;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return HttpError::TlsUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
        return HttpError::TlsHandshake;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpError::InvalidUrl;
    case CURLE_PARTIAL_FILE:
        return HttpError::TruncatedBody;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return gotHeaders ? HttpError::TruncatedBody : HttpError::ConnectionClosed;
    default:
        return HttpError::Other;
    }
}

} // namespace

HttpCall::HttpCall(PrivateTag, HttpService *service, HttpRequest request, HttpHandlers handlers)
    : m_service(service), m_request(std::move(request)), m_handlers(std::move(handlers))
{
    m_currentUrl = wireUrl(m_request.url);
    m_postBody = m_request.method == HttpRequest::Method::Post;
    m_write = changesSomething(m_request);
}

HttpCall::~HttpCall()
{
    releaseHandle();
}

HttpCall::Ptr HttpCall::create(HttpService *service, HttpRequest request, HttpHandlers handlers)
{
    return std::make_shared<HttpCall>(PrivateTag{}, service, std::move(request), std::move(handlers));
}

void HttpCall::abort()
{
    if (m_finished)
        return;
    m_finished = true;
    // A handler may abort its own call: its closure must outlive the call it is running.
    if (!m_delivering)
        m_handlers = {};
    m_service->detach(this);
}

void HttpCall::releaseHandle()
{
    if (m_easy) {
        curl_easy_cleanup(static_cast<CURL *>(m_easy));
        m_easy = nullptr;
    }
    if (m_headerList) {
        curl_slist_free_all(static_cast<curl_slist *>(m_headerList));
        m_headerList = nullptr;
    }
}

bool HttpCall::prepare()
{
    releaseHandle();
    CURL *easy = curl_easy_init();
    if (!easy)
        return false;
    m_easy = easy;

    m_response.headers.clear();
    m_response.status = 0;
    m_response.contentLength = -1;
    m_headersComplete = false;
    m_redirectLeg = false;

    qint64 timeout = m_request.timeoutMs >= 0 ? m_request.timeoutMs : HttpService::defaultTimeoutMs();
    if (!m_elapsed.isValid())
        m_elapsed.start();
    // A redirect leg gets what is left of the one limit of the whole request; 0 stays none.
    if (timeout > 0)
        timeout = qMax<qint64>(1, timeout - m_elapsed.elapsed());

    curl_easy_setopt(easy, CURLOPT_URL, m_currentUrl.constData());
    // Keep "/./" and "/../" as the caller wrote them.
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(timeout));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // libcurl sends a request again on a new connection when a reused one dies before any
    // answer, although the server may have read and carried it out. A write therefore always
    // goes on a connection of its own, where that never happens.
    if (m_write)
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Orvelle/1.0");
    // curl reads a bundle in place for as long as the handle lives: hold our own reference,
    // so a bundle rebuilt for a changed CA file cannot be freed under a running call.
    const HttpService::TrustedCas &cas = m_service->trustedCas();
    m_caBundle = cas.bundle;
    if (cas.systemDirectory) {
        // The system bundle file stays unread; the directory (libcurl's default) serves.
        curl_easy_setopt(easy, CURLOPT_CAINFO, cas.extraFile.isEmpty() ? nullptr : cas.extraFile.constData());
    } else if (!m_caBundle.isEmpty()) {
        curl_blob blob{const_cast<char *>(m_caBundle.constData()), size_t(m_caBundle.size()), CURL_BLOB_NOCOPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpCall::headerCallback);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpCall::writeCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);

    curl_slist *list = nullptr;
    // No "Expect: 100-continue" round trip before a body.
    list = curl_slist_append(list, "Expect:");
    if (m_postBody) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_request.body.constData());
        if (!m_request.contentType.isEmpty())
            list = curl_slist_append(list, QByteArray("Content-Type: " + m_request.contentType).constData());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    for (const HttpRequest::Header &h : m_request.headers) {
        if (h.first.contains('\n') || h.first.contains('\r') || h.second.contains('\n') || h.second.contains('\r'))
            continue; // a header never splits into two
        list = curl_slist_append(list, QByteArray(h.first + ": " + h.second).constData());
    }
    m_headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    return true;
}

size_t HttpCall::headerCallback(char *data, size_t size, size_t count, void *self)
{
    return static_cast<HttpCall *>(self)->onHeaderLine(QByteArrayView(data, qsizetype(size * count)));
}

size_t HttpCall::writeCallback(char *data, size_t size, size_t count, void *self)
{
    return static_cast<HttpCall *>(self)->onBody(data, size * count);
}

size_t HttpCall::onHeaderLine(QByteArrayView line)
{
    const size_t length = size_t(line.size());
    QByteArrayView text = line.trimmed();
    if (line.startsWith("HTTP/")) {
        // A new response (after a 1xx, or the first one).
        m_response.headers.clear();
        const qsizetype space = text.indexOf(' ');
        m_response.status = space > 0 ? text.sliced(space + 1).first(qMin<qsizetype>(3, text.size() - space - 1)).toInt() : 0;
        return length;
    }
    if (text.isEmpty()) {
        if (m_response.status >= 100 && m_response.status < 200)
            return length;
        m_redirectLeg = isRedirectStatus(m_response.status) && !m_response.header("Location").isEmpty();
        if (!m_redirectLeg) {
            m_headersComplete = true;
            bool ok = false;
            const qint64 announced = m_response.header("Content-Length").trimmed().toLongLong(&ok);
            m_response.contentLength = ok && announced >= 0 ? announced : -1;
            m_service->markReady(this);
        }
        return length;
    }
    const qsizetype colon = text.indexOf(':');
    if (colon > 0)
        m_response.headers.append({text.first(colon).trimmed().toByteArray(), text.sliced(colon + 1).trimmed().toByteArray()});
    return length;
}

size_t HttpCall::onBody(const char *data, size_t length)
{
    if (m_redirectLeg)
        return length; // the body of a redirect is not the caller's
    if (m_request.maxBodyBytes >= 0 && m_response.bytesReceived + qint64(length) > m_request.maxBodyBytes) {
        m_tooLarge = true;
        return 0; // ends the transfer
    }
    m_response.bytesReceived += qint64(length);
    if (m_handlers.onData)
        m_pendingData.append(data, qsizetype(length));
    else
        m_response.body.append(data, qsizetype(length));
    m_service->markReady(this);
    return length;
}

bool HttpCall::completeLeg(int transportCode)
{
    CURL *easy = static_cast<CURL *>(m_easy);
    const CURLcode code = CURLcode(transportCode);
    m_response.transportCode = transportCode;

    if (m_tooLarge) {
        m_response.error = HttpError::BodyTooLarge;
    } else if (code == CURLE_OK && m_redirectLeg) {
        char *target = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target);
        const QByteArray next = target ? wireUrl(QByteArray(target)) : QByteArray();
        if (next.isEmpty()) {
            m_response.error = HttpError::Other;
        } else if (!(originOf(next) == originOf(wireUrl(m_request.url)))) {
            qCDebug(lcHttpCall) << "redirect to another origin refused";
            m_response.error = HttpError::RedirectRefused;
        } else if (m_response.redirects >= m_request.maxRedirects) {
            m_response.error = HttpError::TooManyRedirects;
        } else {
            ++m_response.redirects;
            // As browsers do: 303, and 301/302 after a POST, continue as a GET.
            const int s = m_response.status;
            if (s == 303 || ((s == 301 || s == 302) && m_postBody))
                m_postBody = false;
            m_currentUrl = next;
            return false;
        }
    } else {
        m_response.error = errorFor(code, m_headersComplete);
        if (code == CURLE_OK && m_response.status >= 400)
            m_response.error = HttpError::HttpStatus;
        // A body that stopped short of its announced length is incomplete, whatever the
        // transport made of it.
        if (m_response.error == HttpError::None && m_response.contentLength >= 0
            && m_response.bytesReceived < m_response.contentLength)
            m_response.error = HttpError::TruncatedBody;
    }
    if (m_response.error != HttpError::None)
        qCDebug(lcHttpCall) << "request failed:" << m_response.errorText();
    m_ended = true;
    return true;
}

bool HttpCall::hasWork() const
{
    if (m_finished)
        return false;
    return (m_headersComplete && !m_headersDelivered) || !m_pendingData.isEmpty() || m_ended;
}

void HttpCall::deliver()
{
    if (m_delivering || m_finished)
        return;
    m_delivering = true;
    // Keep this alive while handlers run: one of them may drop the last outside handle.
    const Ptr keep = shared_from_this();
    while (!m_finished) {
        if (m_headersComplete && !m_headersDelivered) {
            m_headersDelivered = true;
            if (m_handlers.onHeaders)
                m_handlers.onHeaders(m_response);
            continue;
        }
        if (!m_pendingData.isEmpty()) {
            const QByteArray chunk = std::exchange(m_pendingData, QByteArray());
            if (m_handlers.onData)
                m_handlers.onData(chunk);
            continue;
        }
        if (m_ended) {
            m_finished = true;
            HttpHandlers handlers = std::exchange(m_handlers, HttpHandlers{});
            if (handlers.onFinished)
                handlers.onFinished(m_response);
        }
        break;
    }
    m_delivering = false;
    if (m_finished)
        m_handlers = {};
}
