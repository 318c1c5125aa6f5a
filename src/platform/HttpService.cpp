#include "platform/HttpService.h"

#include "platform/BackgroundHttpService.h"
#include "platform/CurlLibrary.h"
#include "platform/FolderFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <curl/curl.h>

#include <atomic>
#include <mutex>

#include <poll.h>

Q_LOGGING_CATEGORY(lcHttpService, "platform.HttpService", QtCriticalMsg)

namespace {

std::atomic<qint64> &timeoutSetting()
{
    // Atomic, because services on different threads share this one setting.
    static std::atomic<qint64> ms = HttpService::DEFAULT_TIMEOUT_MS;
    return ms;
}

HttpService *&theInstance()
{
    static HttpService *s = nullptr;
    return s;
}

// One of the CA locations that libcurl was built to use.
QByteArray libcurlDefault(CURLINFO what)
{
    QByteArray path;
    if (CURL *probe = curl_easy_init()) {
        char *info = nullptr;
        if (curl_easy_getinfo(probe, what, &info) == CURLE_OK && info)
            path = info;
        curl_easy_cleanup(probe);
    }
    return path;
}

// Whether libcurl's CA directory holds the system's CAs (hashed names, as c_rehash and
// update-ca-certificates write them), looked at once.
bool hasSystemCaDirectory()
{
    static const bool has = [] {
        const QByteArray path = libcurlDefault(CURLINFO_CAPATH);
        const QDir directory(QString::fromLocal8Bit(path));
        return !path.isEmpty()
               && !FolderFiles::endingWith(directory, {QStringLiteral(".0")}, QDir::Files | QDir::System).isEmpty();
    }();
    return has;
}

// The CA bundle that libcurl was built to use, read once.
QByteArray systemCaBundle()
{
    static const QByteArray bundle = [] {
        QByteArray path = libcurlDefault(CURLINFO_CAINFO);
        if (path.isEmpty())
            path = "/etc/ssl/certs/ca-certificates.crt";
        QFile f(QString::fromLocal8Bit(path));
        // An unreadable bundle gives an empty array, and the static keeps that result until the
        // program ends.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bundle;
}

} // namespace

HttpService &HttpService::instance()
{
    HttpService *&s = theInstance();
    if (!s) {
        s = new HttpService();
        // Torn down with the application, while the event loop's objects still exist.
        qAddPostRoutine(&HttpService::shutdown);
    }
    // The thread of the first caller becomes the service's thread. Later callers are checked only
    // where Q_ASSERT_X is compiled in.
    Q_ASSERT_X(QThread::currentThread() == s->thread(), "HttpService", "used outside the UI thread");
    return *s;
}

void HttpService::shutdown()
{
    // The pointer is cleared before the destructor runs, so instance() cannot hand out a service
    // that is being destroyed.
    delete std::exchange(theInstance(), nullptr);
}

void HttpService::prepareLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CurlLibrary::load();
        curl_global_init(CURL_GLOBAL_DEFAULT);
        hasSystemCaDirectory();
    });
}

HttpService::HttpService(QObject *parent, Driving driving) : QObject(parent), m_driving(driving)
{
    prepareLibrary();
    m_multi = curl_multi_init();
    if (driving == Driving::Poll)
        return;
    CURLM *multi = static_cast<CURLM *>(m_multi);
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &HttpService::socketCallback);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &HttpService::timerCallback);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &HttpService::onTimeout);
}

HttpService::~HttpService()
{
    CURLM *multi = static_cast<CURLM *>(m_multi);
    // A copy, because detach() removes entries from m_calls during the walk. It also keeps each
    // call alive until the loop is done.
    const auto calls = m_calls;
    for (const HttpCall::Ptr &call : calls) {
        call->m_finished = true;
        call->m_handlers = {};
        detach(call.get());
    }
    m_ready.clear();
    curl_multi_cleanup(multi);
    // The notifiers go after curl_multi_cleanup(), which may still call socketCallback() while it
    // closes connections and so reach m_sockets. They have no parent, so they are deleted by hand.
    for (const SocketWatch &w : std::as_const(m_sockets)) {
        delete w.read;
        delete w.write;
    }
}

void HttpService::setDefaultTimeoutMs(qint64 ms)
{
    timeoutSetting() = ms > 0 ? ms : DEFAULT_TIMEOUT_MS;
}

qint64 HttpService::defaultTimeoutMs()
{
    return timeoutSetting();
}

const HttpService::TrustedCas &HttpService::trustedCas()
{
    const QByteArray file = qgetenv(CA_FILE_VARIABLE);
    // m_casKnown tells the first look apart from a cached result for an unset variable, whose key
    // is empty too. Only the path is compared, not what the file holds.
    if (!m_casKnown || file != m_caKey) {
        m_casKnown = true;
        m_caKey = file;
        m_cas = TrustedCas();
        m_cas.systemDirectory = hasSystemCaDirectory();
        if (!file.isEmpty()) {
            QFile extra(QString::fromLocal8Bit(file));
            if (!extra.open(QIODevice::ReadOnly)) {
                qCWarning(lcHttpService) << "the extra CA file cannot be read; only the system CAs are trusted";
            } else if (m_cas.systemDirectory) {
                m_cas.extraFile = file;
            } else {
                m_cas.bundle = systemCaBundle();
                // The newline keeps the last line of the system bundle apart from the first line
                // of the extra file when the bundle has no final newline.
                m_cas.bundle += '\n';
                m_cas.bundle += extra.readAll();
            }
        }
    }
    return m_cas;
}

HttpCall::Ptr HttpService::send(const HttpRequest &request, HttpHandlers handlers)
{
    HttpCall::Ptr call = HttpCall::create(this, request, std::move(handlers));
    m_calls.insert(call.get(), call);
    if (!startLeg(call)) {
        call->m_response.error = HttpError::Other;
        call->m_ended = true;
        detach(call.get());
        // Even a request that cannot start answers later, never inside send(); a polled
        // service answers from its next poll().
        markReady(call.get());
        if (m_driving == Driving::EventLoop)
            QTimer::singleShot(0, this, &HttpService::deliverReady);
    } else if (m_driving == Driving::EventLoop) {
        startNow();
    }
    return call;
}

int HttpService::activeCount() const
{
    // An ended call whose answer is still to be delivered is not answered yet.
    qsizetype count = m_calls.size() + m_inBackground;
    for (const HttpCall::Ptr &call : m_ready)
        count += m_calls.contains(call.get()) ? 0 : 1;
    return int(count);
}

void HttpService::startNow()
{
    // libcurl starts an added transfer at its next time-out, 0 ms away: at the next turn of
    // the event loop, after whatever the event that sent it still does (a screen built and
    // painted) while the request could be on its way. Handlers run only after libcurl has
    // returned (deliverReady), so a handler that sends does not re-enter it.
    const qsizetype ready = m_ready.size();
    drive(CURL_SOCKET_TIMEOUT, 0);
    // What ended meanwhile answers where it would have: at that time-out, never inside send().
    if (m_ready.size() > ready)
        m_timer->start(0);
}

void HttpService::drive(int fd, int eventMask)
{
    int running = 0;
    curl_multi_socket_action(static_cast<CURLM *>(m_multi), fd, eventMask, &running);
    collectFinished();
}

void HttpService::sendInBackground(HttpRequest request, std::function<void(const HttpResponse &response)> onFinished)
{
    ++m_inBackground;
    BackgroundHttpService::shared().send(
        std::move(request),
        [self = QPointer<HttpService>(this), onFinished = std::move(onFinished)](const HttpResponse &response) {
            if (!self)
                return;
            --self->m_inBackground;
            onFinished(response);
        });
}

bool HttpService::startLeg(const HttpCall::Ptr &call)
{
    if (!call->prepare())
        return false;
    if (curl_multi_add_handle(static_cast<CURLM *>(m_multi), static_cast<CURL *>(call->m_easy)) != CURLM_OK)
        return false;
    // Set only once the multi handle has accepted the transfer, because detach() takes this flag
    // as the sign that there is something to remove.
    call->m_active = true;
    return true;
}

// Takes the easy handle out of the multi handle before the call releases it, the order libcurl
// requires. m_calls may hold the last reference, so a caller that goes on using the call needs an
// HttpCall::Ptr of its own.
void HttpService::detach(HttpCall *call)
{
    if (call->m_active) {
        curl_multi_remove_handle(static_cast<CURLM *>(m_multi), static_cast<CURL *>(call->m_easy));
        call->m_active = false;
    }
    call->releaseHandle();
    m_calls.remove(call);
}

void HttpService::markReady(HttpCall *call)
{
    // Keeps a call from standing in m_ready twice. deliverReady() clears the flag before it
    // delivers, so a call can be queued again from its own handlers.
    if (call->m_queued)
        return;
    call->m_queued = true;
    m_ready.append(call->shared_from_this());
}

int HttpService::socketCallback(void *, int fd, int what, void *self, void *)
{
    static_cast<HttpService *>(self)->watchSocket(fd, what);
    // Zero means success to libcurl; an error return would make it abort the transfers in
    // progress.
    return 0;
}

int HttpService::timerCallback(void *, long timeoutMs, void *self)
{
    auto *service = static_cast<HttpService *>(self);
    qCDebug(lcHttpService) << "timer" << timeoutMs;
    // A negative value cancels the pending wake-up, any other replaces it. Only the timer is set
    // here, because libcurl must not be called back from inside its own callback.
    if (timeoutMs < 0)
        service->m_timer->stop();
    else
        service->m_timer->start(int(qMin<long>(timeoutMs, INT_MAX))); // 0: at the next turn of the loop
    return 0;
}

void HttpService::watchSocket(int fd, int what)
{
    qCDebug(lcHttpService) << "socket" << fd << "what" << what;
    // Notifiers are disabled, not deleted, when libcurl lets go of a socket: this runs inside
    // a notifier's own signal, and the descriptor number comes back with the next socket.
    SocketWatch &w = m_sockets[fd];
    // CURL_POLL_REMOVE matches neither test, so the notifiers that exist end up disabled and wait
    // for the next socket with this number.
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (wantRead && !w.read) {
        w.read = new QSocketNotifier(fd, QSocketNotifier::Read);
        connect(w.read, &QSocketNotifier::activated, this, [this, fd] { onSocketActivity(fd, CURL_CSELECT_IN); });
    }
    if (wantWrite && !w.write) {
        w.write = new QSocketNotifier(fd, QSocketNotifier::Write);
        connect(w.write, &QSocketNotifier::activated, this, [this, fd] { onSocketActivity(fd, CURL_CSELECT_OUT); });
    }
    if (w.read)
        w.read->setEnabled(wantRead);
    if (w.write)
        w.write->setEnabled(wantWrite);
}

void HttpService::onSocketActivity(int fd, int eventMask)
{
    drive(fd, eventMask);
    deliverReady();
}

void HttpService::onTimeout()
{
    drive(CURL_SOCKET_TIMEOUT, 0);
    deliverReady();
}

HttpService::Readable HttpService::poll(int maxWaitMs, int wakeFd, int alarmFd)
{
    CURLM *multi = static_cast<CURLM *>(m_multi);
    curl_waitfd extra[2]{};
    unsigned extraCount = 0;
    for (const int fd : {wakeFd, alarmFd}) {
        if (fd >= 0)
            extra[extraCount++] = {fd, CURL_WAIT_POLLIN, 0};
    }
    // libcurl shortens the wait to its own next time-out; what ended without a transfer
    // (a request that could not start) does not wait at all.
    const int waitMs = m_ready.isEmpty() ? maxWaitMs : 0;
    if (curl_multi_poll(multi, extraCount ? extra : nullptr, extraCount, waitMs, nullptr) != CURLM_OK) {
        // No libcurl (it could not be loaded) or no multi handle: the requests fail as they
        // start, and the wait is for the descriptors alone, not a spin.
        pollfd fds[2]{};
        for (unsigned i = 0; i < extraCount; ++i)
            fds[i] = {extra[i].fd, POLLIN, 0};
        if (::poll(extraCount ? fds : nullptr, extraCount, waitMs) > 0) {
            for (unsigned i = 0; i < extraCount; ++i)
                extra[i].revents = (fds[i].revents & POLLIN) ? CURL_WAIT_POLLIN : 0;
        }
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    collectFinished();
    deliverReady();
    Readable readable;
    for (unsigned i = 0; i < extraCount; ++i) {
        if (extra[i].revents & CURL_WAIT_POLLIN)
            (extra[i].fd == wakeFd ? readable.wake : readable.alarm) = true;
    }
    return readable;
}

void HttpService::collectFinished()
{
    CURLM *multi = static_cast<CURLM *>(m_multi);
    int left = 0;
    // One step can end several transfers, so the queue is read until it is empty.
    while (CURLMsg *msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        HttpCall *raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        // Copied now, because the message does not outlive curl_multi_remove_handle() below.
        const CURLcode code = msg->data.result;
        // The raw pointer serves only as a key here; the call is used through the shared pointer
        // that m_calls holds.
        auto it = m_calls.find(raw);
        if (it == m_calls.end())
            continue;
        const HttpCall::Ptr call = it.value();
        curl_multi_remove_handle(multi, static_cast<CURL *>(call->m_easy));
        call->m_active = false;
        // True ends the call. False asks for a further leg, which startLeg() prepares and adds
        // again; that is why the handle was removed above in both cases.
        if (call->completeLeg(int(code))) {
            detach(call.get());
            markReady(call.get());
        } else if (!startLeg(call)) {
            call->m_response.error = HttpError::Other;
            call->m_ended = true;
            detach(call.get());
            markReady(call.get());
        }
    }
}

void HttpService::deliverReady()
{
    // Handlers may send, abort or run a nested event loop that delivers more; take one call
    // at a time so that every path sees a consistent list.
    while (!m_ready.isEmpty()) {
        // This reference keeps the call alive while its handlers run, since detach() has already
        // dropped the one in m_calls.
        const HttpCall::Ptr call = m_ready.takeFirst();
        call->m_queued = false;
        call->deliver();
    }
}
