#include "remote/MarvossRemoteStub.h"

#include "common/IModuleShell.h"
#include "model/CSAuthTokenVO.h"
#include "model/UserVO.h"
#include "platform/Clock.h"
#include "remote/DeleteUserResponder.h"
#include "remote/GetAllUsersResponder.h"
#include "remote/GetCentralServerAuthTokenResponder.h"
#include "remote/GetClientConfigResponder.h"
#include "remote/GetServerConfigResponder.h"
#include "remote/LogoutResponder.h"
#include "remote/Marvoss.h"
#include "remote/MarvossResponder.h"
#include "remote/ServerAdminResponder.h"
#include "remote/TokenLoginResponder.h"
#include "remote/UserResponder.h"

#include <QLoggingCategory>

const QString MarvossRemoteStub::USER_SESSION_HREF = QStringLiteral("/api/2.0/rest/sessions");
const QString MarvossRemoteStub::CONFIG_FILE_URI = QStringLiteral("/api/2.0/rest/server/config/vekta");
const QString MarvossRemoteStub::CONFIG_FILE_NO_CACHE_PARAM = QStringLiteral("noCache");
const QString MarvossRemoteStub::USERS_URI = QStringLiteral("/api/2.0/rest/accounts/users");
const QString MarvossRemoteStub::GUESTS_URI = QStringLiteral("/api/2.0/rest/accounts/guests/");
const QString MarvossRemoteStub::SERVER_ADMIN_URI = QStringLiteral("/api/2.0/rest/server/config/admin");
const QString MarvossRemoteStub::GET_NOTIFS_URI = QStringLiteral("/api/2.0/rest/server/notices");
const QString MarvossRemoteStub::LOG_MESSAGE_URI = QStringLiteral("/api/2.0/rest/server/debug");
const QString MarvossRemoteStub::DIR_CONTENTS_OFFSET_PARAM = QStringLiteral("offset");
const QString MarvossRemoteStub::DIR_CONTENTS_START_HREF = QStringLiteral("startHref");
const QString MarvossRemoteStub::DIR_CONTENTS_LENGTH_PARAM = QStringLiteral("length");
const QString MarvossRemoteStub::DIR_CONTENTS_FOLDER_FILTER_PARAM = QStringLiteral("folderfilter");
const QString MarvossRemoteStub::DIR_CONTENTS_MEDIA_FILTER_PARAM = QStringLiteral("mediafilter");
const QString MarvossRemoteStub::DIR_CONTENTS_SORT_FILTER_PARAM = QStringLiteral("sort");
const QString MarvossRemoteStub::DIR_CONTENTS_INCLUDE_AUDIO_DETAILS_PARAM = QStringLiteral("audiodetails");
const QString MarvossRemoteStub::DIRECTORY_LISTING = QStringLiteral("/directorytree");
const QString MarvossRemoteStub::ANCESTOR_LISTING = QStringLiteral("/ancestortree");
const QString MarvossRemoteStub::LAST_MODIFIED = QStringLiteral("/mtime");
const QString MarvossRemoteStub::SAVED_POSITION = QStringLiteral("/savedPosition");
const QString MarvossRemoteStub::DETAILS = QStringLiteral("/details");
const QString MarvossRemoteStub::GALLERY = QStringLiteral("/gallery");
const QString MarvossRemoteStub::MEDIA_SOURCES = QStringLiteral("/mediaSources");
const QString MarvossRemoteStub::SEARCH_URI = QStringLiteral("/api/2.0/rest/files/search");
const QString MarvossRemoteStub::SEARCH_KEYWORD_PARAM = QStringLiteral("kw");
const QString MarvossRemoteStub::BATCH_OPERATION_URI = QStringLiteral("/api/2.0/rest/aggregator/xml");
const QString MarvossRemoteStub::JOBS_BASE_URI = QStringLiteral("/api/2.0/rest/jobs/users/");
const QString MarvossRemoteStub::GET_JOBS_FILTER_PARAM = QStringLiteral("filter");
const QString MarvossRemoteStub::GET_ACTIVE_JOBS_FILTER = QStringLiteral("recentlyActive");
const QString MarvossRemoteStub::BATCH_DELETE_FILES_URI = QStringLiteral("/api/2.0/rest/files/trash");
const QString MarvossRemoteStub::MULTI_FILE_OR_FOLDER_DOWNLOAD_URI = QStringLiteral("/api/2.0/rest/files/download/zip");
const QString MarvossRemoteStub::MULTI_ALBUM_FILE_OR_ALBUM_DOWNLOAD_URI =
    QStringLiteral("/api/2.0/rest/albums/download/zip");
const QString MarvossRemoteStub::NAME = QStringLiteral("/name");
const QString MarvossRemoteStub::ORDER = QStringLiteral("/order");
const QString MarvossRemoteStub::EMAIL = QStringLiteral("/email");
const QString MarvossRemoteStub::CREATE_DIRECTORY_XML_REQUEST =
    QStringLiteral("<file name=\"FOLDER NAME\" type=\"folder\"/>");
const QString MarvossRemoteStub::GET_TERMINATED_JOBS_FILTER = QStringLiteral("terminated");
const QString MarvossRemoteStub::CANCEL_JOB_REQUEST_BODY = QStringLiteral("<job progress=\"4\"/>");
const QString MarvossRemoteStub::LOGS = QStringLiteral("/logs");
const QString MarvossRemoteStub::PREFERENCES = QStringLiteral("/prefs");
const QString MarvossRemoteStub::ADS_URI = QStringLiteral("/api/2.0/rest/ads/pages/");
const QString MarvossRemoteStub::MODULES_URI = QStringLiteral("/api/2.0/rest/modules/");
const QString MarvossRemoteStub::SERVER_CONFIG_URI = QStringLiteral("/api/2.0/rest/server/config");
const QString MarvossRemoteStub::SERVER_URI = QStringLiteral("/api/2.0/rest/server");
const QString MarvossRemoteStub::DISK_SPACE_WARNINGS_URI = QStringLiteral("/diskspace/warnings");

// MarvossRemoteStub, session and accounts, and the helpers of every family's file. The other
// families: MarvossRemoteStubBrowsing.cpp, MarvossRemoteStubEditing.cpp and
// MarvossRemoteStubAdministration.cpp.

Q_LOGGING_CATEGORY(lcMarvossRemoteStub, "common.remote.MarvossRemoteStub", QtCriticalMsg)

namespace {

// Booleans in the user body travel as 1 and 0, not as the words that trueFalse gives, so the two
// helpers are not interchangeable.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The category's threshold is critical, so these debug lines stay silent until logging rules
// enable them. qCDebug then skips the whole expression, and the text is not even joined.
void MarvossRemoteStub::sending(const char *operation)
{
    qCDebug(lcMarvossRemoteStub).noquote() << QLatin1String(operation) + QStringLiteral(" sending request to server.");
}

// Called once executeServiceCall has returned, so the line marks the hand-over of the request and
// not the arrival of a reply.
void MarvossRemoteStub::waiting(const char *operation)
{
    qCDebug(lcMarvossRemoteStub).noquote()
        << QLatin1String(operation) + QStringLiteral(" waiting for response from server.");
}

// Sets the attributes in list order and passes an empty value on to setAttribute instead of
// skipping it. userElement and resetGuestPassword depend on that for attributes they send without
// a value.
XmlElement::Ptr MarvossRemoteStub::element(QStringView name,
                                           std::initializer_list<std::pair<QStringView, QString>> attributes)
{
    XmlElement::Ptr e = XmlElement::create(name);
    for (const auto &[key, value] : attributes)
        e->setAttribute(key, value);
    return e;
}

QString MarvossRemoteStub::trueFalse(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

std::shared_ptr<MarvossRemoteStub> MarvossRemoteStub::getInstance()
{
    // One stub serves the whole process. The language guarantees that a static local is
    // constructed once, even when the first calls come from several threads.
    static const std::shared_ptr<MarvossRemoteStub> instance(new MarvossRemoteStub());
    return instance;
}

// Read from the shell's parameters on each call and not cached here, so a session id replaced by a
// later sign-in is picked up at once.
QString MarvossRemoteStub::getSessionID()
{
    return IModuleShell::instance()->getInitParameters().value(Marvoss::SESSION_ID).toString();
}

// Sends all lines in one request, one entry per line, so their order is kept. The line "Hi"
// becomes the text "SGk=". Base64 is pure ASCII, which is why fromLatin1 loses nothing. Both
// callbacks are null, so the caller learns nothing of the outcome, and an empty list still posts
// an empty debug element.
void MarvossRemoteStub::log(const QStringList &lines)
{
    XmlElement::Ptr debug = XmlElement::create(u"debug");
    for (const QString &line : lines) {
        XmlElement::Ptr entry = element(u"entry", {{u"level", QStringLiteral("0")}});
        // UTF-8 bytes, one unbroken Base64 text.
        entry->setText(QString::fromLatin1(line.toUtf8().toBase64()));
        debug->appendChild(entry);
    }
    executeServiceCall(LOG_MESSAGE_URI, POST, std::make_shared<MarvossResponder<>>(nullptr, nullptr), debug);
}

// Goes to the portal address that the caller supplies, not to one of the fixed URIs. The device
// name and the credentials are used twice: in the request body, and in the responder, which keeps
// them for handling the reply.
void MarvossRemoteStub::getCentralServerAuthToken(const QString &portalURL, const QString &deviceName,
                                                  const QString &userName, const QString &password,
                                                  AuthTokenSuccess success, AuthTokenFault fault)
{
    sending("getCentralServerAuthToken");
    XmlElement::Ptr body =
        element(u"session", {{u"marvoss", deviceName}, {u"username", userName}, {u"password", password}});
    // The empty braces fill the query-pair position so that the two flags after it can be given.
    // No other call in this family passes those flags.
    executeServiceCall(portalURL, POST,
                       std::make_shared<GetCentralServerAuthTokenResponder>(deviceName, userName, password,
                                                                            std::move(success), std::move(fault)),
                       body, {}, true, true);
    waiting("getCentralServerAuthToken");
}

// A null token is not refused: the URL shrinks to USER_SESSION_HREF, the code attribute is empty,
// and the request still goes out with the null token handed to the responder. With a token, cpeURL
// and USER_SESSION_HREF are joined with nothing between them, so any separator must already be in
// one of the two.
void MarvossRemoteStub::tokenLogin(const TokenPtr &token, TokenLoginSuccess success, TokenLoginFault fault)
{
    sending("tokenLogin");
    const QString url = (token ? token->cpeURL() : QString()) + USER_SESSION_HREF;
    XmlElement::Ptr body = element(u"session", {{u"code", token ? token->authToken() : QString()}});
    executeServiceCall(url, POST, std::make_shared<TokenLoginResponder>(token, std::move(success), std::move(fault)),
                       body);
    waiting("tokenLogin");
}

void MarvossRemoteStub::getClientConfig(ClientConfigSuccess success, Fault fault)
{
    qCDebug(lcMarvossRemoteStub) << "getClientConfig loading client config file.";
    // The current time in milliseconds makes the query differ from one load to the next, so a
    // cache keyed by URL does not answer with an old config file.
    const ToolBox::QueryPairs pairs{{CONFIG_FILE_NO_CACHE_PARAM, QString::number(Clock::currentTimeMillis())}};
    executeServiceCall(CONFIG_FILE_URI, GET,
                       std::make_shared<GetClientConfigResponder>(std::move(success), std::move(fault)), nullptr,
                       pairs);
    qCDebug(lcMarvossRemoteStub) << "getClientConfig waiting for config file to load.";
}

void MarvossRemoteStub::getServerConfig(const QString &uri, ServerConfigSuccess success, Fault fault)
{
    sending("getServerConfig");
    executeServiceCall(uri, GET, std::make_shared<GetServerConfigResponder>(std::move(success), std::move(fault)));
    waiting("getServerConfig");
}

void MarvossRemoteStub::getUser(const QString &uri, UserSuccess success, Fault fault)
{
    sending("getUser");
    executeServiceCall(uri, GET, std::make_shared<UserResponder>(std::move(success), std::move(fault)));
    waiting("getUser");
}

// Shared by createUser and updateUser, so a change here alters both requests. The name and
// isFamily attributes are always sent empty; the values given by the caller travel in displayName,
// username and isFamilyMember. An administrator outside the family gets isAdmin="1" and
// isFamilyMember="0".
XmlElement::Ptr MarvossRemoteStub::userElement(const QString &userName, const QString &displayName,
                                               const QString &password, bool isAdmin, bool isFamilyMember)
{
    return element(u"user", {{u"name", QStringLiteral("")},
                             {u"displayName", displayName},
                             {u"password", password},
                             {u"isAdmin", flag(isAdmin)},
                             {u"isFamily", QStringLiteral("")},
                             {u"username", userName},
                             {u"isFamilyMember", flag(isFamilyMember)}});
}

// Posts to the collection itself, so the new user's name travels only in the body.
void MarvossRemoteStub::createUser(const QString &userName, const QString &displayName, const QString &password,
                                   bool isAdmin, bool isFamilyMember, UserSuccess success, Fault fault)
{
    sending("createUser");
    executeServiceCall(USERS_URI, POST, std::make_shared<UserResponder>(std::move(success), std::move(fault)),
                       userElement(userName, displayName, password, isAdmin, isFamilyMember));
    waiting("createUser");
}

// The same userName selects the user in the path and fills the body, so this request has no place
// for a new name. The password is sent as given, even when it is empty.
void MarvossRemoteStub::updateUser(const QString &userName, const QString &displayName, const QString &password,
                                   bool isAdmin, bool isFamilyMember, UserSuccess success, Fault fault)
{
    sending("updateUser");
    executeServiceCall(USERS_URI + u'/' + encodePathSegment(userName), PUT,
                       std::make_shared<UserResponder>(std::move(success), std::move(fault)),
                       userElement(userName, displayName, password, isAdmin, isFamilyMember));
    waiting("updateUser");
}

// The name goes to the responder as well as into the path, so that the success callback can be
// told which user was deleted.
void MarvossRemoteStub::deleteUser(const QString &userName, UserNameSuccess success, Fault fault)
{
    sending("deleteUser");
    executeServiceCall(USERS_URI + u'/' + encodePathSegment(userName), DELETE,
                       std::make_shared<DeleteUserResponder>(userName, std::move(success), std::move(fault)));
    waiting("deleteUser");
}

// Shares USERS_URI with createUser; the verb alone separates listing from creating.
void MarvossRemoteStub::getAllUsers(UsersSuccess success, Fault fault)
{
    sending("getAllUsers");
    executeServiceCall(USERS_URI, GET, std::make_shared<GetAllUsersResponder>(std::move(success), std::move(fault)));
    waiting("getAllUsers");
}

// Opens a session at the same path as tokenLogin, but with a name and password in place of a code.
// The name's key is "user" here and "username" in getCentralServerAuthToken, so the two session
// bodies cannot be swapped.
void MarvossRemoteStub::validateLogin(const QString &userName, const QString &password, UserSuccess success,
                                      Fault fault)
{
    sending("validateLogin");
    executeServiceCall(USER_SESSION_HREF, POST, std::make_shared<UserResponder>(std::move(success), std::move(fault)),
                       element(u"session", {{u"user", userName}, {u"password", password}}));
    waiting("validateLogin");
}

// No slash is added between GUESTS_URI and the email, unlike for USERS_URI, so any separator has
// to come from the constant.
void MarvossRemoteStub::setGuestPassword(const QString &email, const QString &oldPassword, const QString &newPassword,
                                         UserSuccess success, Fault fault)
{
    sending("setGuestPassword");
    executeServiceCall(GUESTS_URI + encodePathSegment(email), PUT,
                       std::make_shared<UserResponder>(std::move(success), std::move(fault)),
                       element(u"user", {{u"email", email}, {u"oldpass", oldPassword}, {u"password", newPassword}}));
    waiting("setGuestPassword");
}

// Uses the same URL and verb as setGuestPassword. The request is told apart by its body, which has
// a reset attribute without a value and no passwords.
void MarvossRemoteStub::resetGuestPassword(const QString &email, Done success, Fault fault)
{
    qCDebug(lcMarvossRemoteStub) << "ResetGuestPassword sending request to server.";
    executeServiceCall(GUESTS_URI + encodePathSegment(email), PUT,
                       std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)),
                       element(u"user", {{u"email", email}, {u"reset", QStringLiteral("")}}));
    qCDebug(lcMarvossRemoteStub) << "ResetGuestPassword waiting for response from server.";
}

// The session id is read at the moment of the call, so it must still be in the shell's parameters
// then. UserResponder would not do here: LogoutResponder's override is what keeps an expired
// session from reaching the shell.
void MarvossRemoteStub::logout(UserSuccess success, Fault fault)
{
    sending("logout");
    executeServiceCall(USER_SESSION_HREF + u'/' + encodePathSegment(getSessionID()), DELETE,
                       std::make_shared<LogoutResponder>(std::move(success), std::move(fault)));
    waiting("logout");
}

// Setter and getter both forward, so this class's methods here keep no second copy that could
// drift apart.
void MarvossRemoteStub::setReleaseVersion(const QString &release)
{
    storeReleaseVersion(release);
}

QString MarvossRemoteStub::getReleaseVersion() const
{
    return releaseVersion();
}

// Uses the plain MarvossResponder, as log does, but with the caller's callbacks in it.
void MarvossRemoteStub::getServerNotifs(Document success, Fault fault)
{
    executeServiceCall(GET_NOTIFS_URI, GET, std::make_shared<MarvossResponder<>>(std::move(success), std::move(fault)));
}

// Restart and shutdown share URI, verb and responder; only the command's name attribute tells them
// apart.
void MarvossRemoteStub::restart(Done success, Fault fault)
{
    sending("restart");
    executeServiceCall(SERVER_ADMIN_URI, PUT,
                       std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)),
                       element(u"command", {{u"name", QStringLiteral("restart")}}));
    waiting("restart");
}

void MarvossRemoteStub::shutdown(Done success, Fault fault)
{
    sending("shutdown");
    executeServiceCall(SERVER_ADMIN_URI, PUT,
                       std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)),
                       element(u"command", {{u"name", QStringLiteral("shutdown")}}));
    waiting("shutdown");
}

// Only the name is encoded. The "/password" suffix is added afterwards, so its slash still
// separates path segments. The body holds just the new password, without the old one that
// setGuestPassword sends.
void MarvossRemoteStub::setUserPassword(const QString &userName, const QString &password, Done success, Fault fault)
{
    sending("setUserPassword");
    executeServiceCall(USERS_URI + u'/' + encodePathSegment(userName) + QStringLiteral("/password"), PUT,
                       std::make_shared<ServerAdminResponder>(std::move(success), std::move(fault)),
                       element(u"user", {{u"password", password}}));
    waiting("setUserPassword");
}
