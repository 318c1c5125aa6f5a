#pragma once

#include "platform/HttpCall.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

class QSocketNotifier;
class QTimer;

// The HTTP request service: GET and POST over libcurl's multi interface, driven by the Qt
// event loop of the thread it lives on (or by poll() on a thread without one): instance() is
// the UI thread's, and another thread may make one of its own. Nothing is retried: a request
// that may change something (its verb or its "method" query value is not GET) goes out at
// most once.
//
// libcurl rather than Qt's network classes: a device URL goes out byte for byte as it was
// built (%uXXXX escapes, query keys as written, the path as is), where QUrl would re-encode
// or refuse it; redirects are ours to follow, only to the request's origin; and the CA file,
// time-out and body limit are set per request.
//
// TLS peer and host verification are always on. The trusted CAs are the system's plus those
// of the PEM file named by the environment variable ORVELLE_CA_FILE (read when a request
// starts, so a changed value takes effect for later requests). The system's come from its
// CA directory, where OpenSSL reads only the certificates a chain needs: the bundle file
// holds some 140 and costs tens of milliseconds to parse for every new TLS connection.
class HttpService : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 DEFAULT_TIMEOUT_MS = 600000;
    static inline const char CA_FILE_VARIABLE[] = "ORVELLE_CA_FILE";

    // The UI thread's service.
    static HttpService &instance();

    // How a service is driven: by the Qt event loop of its thread (socket notifiers and a
    // timer), or by poll() from a thread that runs no event loop.
    enum class Driving { EventLoop, Poll };

    // A service for the calling thread; use it only there. Calls still in flight when it is
    // deleted end without any handler running.
    explicit HttpService(QObject *parent = nullptr, Driving driving = Driving::EventLoop);
    ~HttpService() override;

    // Starts the request, on a connection already open even out on the wire before this call
    // returns; the handlers run later, never inside this call.
    HttpCall::Ptr send(const HttpRequest &request, HttpHandlers handlers);

    // Sends on the application's network thread (BackgroundHttpService::shared()), for the UI
    // thread's service: the transfer and its TLS set-up never wait for what this thread
    // paints, nor this thread for them. onFinished runs here, later, never inside this call;
    // the request counts in activeCount() until then.
    void sendInBackground(HttpRequest request, std::function<void(const HttpResponse &response)> onFinished);

    // For a service driven by poll(): waits at most maxWaitMs (less when a transfer's time-out
    // comes first) for its transfers' sockets and for wakeFd and alarmFd, when given, to become
    // readable; then moves the transfers on and runs the handlers of what ended. Which of the
    // two were readable (the caller reads them). alarmFd is for a timer's descriptor: it ends a
    // wait at a time finer than a millisecond.
    struct Readable
    {
        bool wake = false;
        bool alarm = false;
    };
    Readable poll(int maxWaitMs, int wakeFd = -1, int alarmFd = -1);

    // Loads libcurl and sets it and its TLS library up, and looks for the system's CA
    // directory, once per process, on any thread: the first service waits for a set-up under
    // way elsewhere. The program does it on its network thread after its first frame, off the
    // first request's road (BackgroundHttpService's thread does it as it starts).
    static void prepareLibrary();

    // The time-out of requests that set none (tests shorten it); <= 0 restores the default.
    static void setDefaultTimeoutMs(qint64 ms);
    static qint64 defaultTimeoutMs();

    // Requests not answered yet: in flight, ended with their answer still to be delivered,
    // or sent in the background.
    int activeCount() const;

private:
    friend class HttpCall;
    struct SocketWatch
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };

    static int socketCallback(void *easy, int fd, int what, void *self, void *socketData);
    static int timerCallback(void *multi, long timeoutMs, void *self);
    void watchSocket(int fd, int what);
    void onSocketActivity(int fd, int eventMask);
    void onTimeout();
    // Drives libcurl: a socket's events, or its time-outs (CURL_SOCKET_TIMEOUT).
    void drive(int fd, int eventMask);
    // Lets libcurl start a transfer just added at once; see send().
    void startNow();
    void collectFinished();
    void deliverReady();
    void markReady(HttpCall *call);
    bool startLeg(const HttpCall::Ptr &call);
    void detach(HttpCall *call);
    // Where the trusted CAs come from, for a request that starts now.
    struct TrustedCas
    {
        bool systemDirectory = false; // libcurl's CA directory holds the system's
        QByteArray extraFile;         // with the directory: ORVELLE_CA_FILE, when readable
        QByteArray bundle;            // without it: the system bundle and the extra file; empty: libcurl's own
    };
    const TrustedCas &trustedCas();
    static void shutdown();

    void *m_multi = nullptr; // CURLM*
    QTimer *m_timer = nullptr;
    QHash<int, SocketWatch> m_sockets;
    QHash<HttpCall *, HttpCall::Ptr> m_calls; // calls in flight, kept alive here
    QList<HttpCall::Ptr> m_ready;             // calls with something to deliver
    int m_inBackground = 0;                   // sent by sendInBackground(), not answered yet
    Driving m_driving;
    bool m_casKnown = false;
    QByteArray m_caKey;
    TrustedCas m_cas;
};
