#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

// The ToolBox's URL functions, beside the request pipeline that sends what they build.
//
// URLs stay text from end to end: a device URL is sent byte for byte as buildURL wrote it,
// and the image caches key files by that text.
namespace ToolBox {

using QueryPair = std::pair<QString, QString>; // key, value
using QueryPairs = QList<QueryPair>;

extern const QString URL_PARAMS_START;
extern const QString URL_PARAMS_DELIM;
extern const QString URL_PARAMS_VALUE;
inline constexpr int URL_PARAM_KEY = 0;
inline constexpr int URL_PARAM_VALUE = 1;
extern const QString VARODADI_ID;

// What buildURL reads of the session: the device base URL and the session id, if one is held.
struct UrlContext
{
    QString baseUrl;
    QString sessionId;
    bool hasSession = false;
};
using UrlContextProvider = std::function<UrlContext()>;
// Installed by the shell state service; without one, paths stay relative and no session is added.
void setUrlContextProvider(UrlContextProvider provider);
UrlContext urlContext();

// Where the session id may go. The id is a credential for the device: DeviceOnly adds it
// only to URLs on the device's own origin (a relative path, or the base URL's scheme, host
// and port). AnyHost is for the portal sign-in, which carries it by protocol.
enum class SessionScope { None, DeviceOnly, AnyHost };

// The path is a path all through (a device href is a raw name: "#" and "?" belong to it), or an
// absolute URL; in either, every character a URL path cannot carry as it is gets percent-encoded
// from UTF-8, while escapes already written (%XX) stay.
QString buildURL(const QString &path, const QueryPairs &pairs = {}, bool addSessionId = true);
QString buildURL(const QString &path, const QueryPairs &pairs, SessionScope scope);
QString removeVarodadiIDFromURL(const QString &url);
// True when the URL is relative or has the scheme, host and port of the base URL.
bool isSameOrigin(const QString &url, const QString &baseUrl);
// True for an absolute http or https address on the device's origin: the only kind of
// address from a reply that may be handed to the system browser. Relative text is
// same-origin for the URL rules but no address a browser may be given.
bool isDeviceWebAddress(const QString &url);

// Opens the URL outside the application (the system browser) in the named window.
void goToURL(const QString &url, const QString &window);
using UrlOpener = std::function<void(const QString &url, const QString &window)>;
// Replaces how goToURL opens URLs (tests); null restores the system browser.
void setUrlOpener(UrlOpener opener);

QString buildQueryParamHref(const QString &url);
QString buildFullURL(const QString &url);

// Open the client configuration's player download pages.
void installWMP();
void installQTP();

} // namespace ToolBox
