#pragma once

#include "common/MarvossError.h"
#include "platform/XmlElement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

// Declarations are enough here, since these classes appear only inside shared pointers; code that
// creates or reads one has to include its model header.
class AdVO;
class AlbumTheme;
class AlbumVO;
class AssetVO;
class BackupAssetVO;
class BackupJobVO;
class CSAuthTokenVO;
class ClientConfigVO;
class ContactVO;
class FolderVO;
class JobVO;
class LogVO;
class MarvossSessionVO;
class MediaSourceVO;
class MultimediaAssetVO;
class PreferenceVO;
class RPCVO;
class SearchResultsVO;
class ServerConfigVO;
class ServiceVO;
class StorageAvailabilityVO;
class StorageDeviceVO;
class StorageReportVO;
class UserVO;

// The server API: every operation the client can ask of the device or of the portal.
//
// Operations return nothing; results come later, on the UI thread, through the success or
// the fault callback, each with the argument list of its operation. A reply that the
// pipeline keeps to itself (session time-out 401, forbidden 403, release mismatch 15) calls
// neither; see RequestReleaseScope for how a caller still learns that its request is over.
class IMarvoss
{
public:
    // The argument types are used as written, so a `const QString &` stays a reference and a
    // handler that keeps the value has to copy it. Calling an empty std::function throws
    // std::bad_function_call, which is why GetClientConfigResponder tests its callbacks first.
    template<typename... Args>
    using Callback = std::function<void(Args...)>;
    using Fault = Callback<const MarvossErrors &>;
    using Document = Callback<const XmlElement::Ptr &>;
    using Done = Callback<>;

    using AssetPtr = std::shared_ptr<AssetVO>;
    using Assets = QList<AssetPtr>;
    using FolderPtr = std::shared_ptr<FolderVO>;
    using AlbumPtr = std::shared_ptr<AlbumVO>;
    using UserPtr = std::shared_ptr<UserVO>;
    using TokenPtr = std::shared_ptr<CSAuthTokenVO>;
    using SessionPtr = std::shared_ptr<MarvossSessionVO>;
    using JobPtr = std::shared_ptr<JobVO>;
    using ServicePtr = std::shared_ptr<ServiceVO>;
    using ContactPtr = std::shared_ptr<ContactVO>;
    using Contacts = QList<ContactPtr>;
    using PreferencePtr = std::shared_ptr<PreferenceVO>;
    using Preferences = QList<PreferencePtr>;
    // A preference and the value to give it.
    using PreferencePairs = QList<std::pair<PreferencePtr, QString>>;
    using StorageReportPtr = std::shared_ptr<StorageReportVO>;

    // Session, configuration and accounts
    using AuthTokenSuccess = Callback<const QString &, const QString &, const QString &, const TokenPtr &>;
    using AuthTokenFault = Callback<const QString &, const QString &, const QString &, const MarvossErrors &>;
    using TokenLoginSuccess = Callback<const TokenPtr &, const SessionPtr &>;
    using TokenLoginFault = Callback<const TokenPtr &, const MarvossErrors &>;
    using ClientConfigSuccess = Callback<const std::shared_ptr<ClientConfigVO> &>;
    using ServerConfigSuccess = Callback<const std::shared_ptr<ServerConfigVO> &>;
    using UserSuccess = Callback<const UserPtr &>;
    using UsersSuccess = Callback<const QList<UserPtr> &>;
    using UserNameSuccess = Callback<const QString &>;
    using UserFault = Callback<const UserPtr &, const MarvossErrors &>;

    // Browsing and playback positions. A page of a folder or an album comes with its node and
    // the paging values of the request: offset, start href, length, media filter.
    using FolderPageSuccess =
        Callback<const XmlElement::Ptr &, const FolderPtr &, int, const QString &, int, const QString &>;
    using FolderPageFault =
        Callback<const MarvossErrors &, const FolderPtr &, int, const QString &, int, const QString &>;
    using AlbumPageSuccess =
        Callback<const XmlElement::Ptr &, const AlbumPtr &, int, const QString &, int, const QString &>;
    using SearchSuccess = Callback<const std::shared_ptr<SearchResultsVO> &, bool>;
    using SearchFault = Callback<const MarvossErrors &, const QString &, bool>;
    using MediaPtr = std::shared_ptr<MultimediaAssetVO>;
    using MediaSuccess = Callback<const MediaPtr &>;
    using MediaFault = Callback<const MarvossErrors &, const MediaPtr &>;
    // The node sent, the node rebuilt from the reply, the position.
    using PositionSaved = Callback<const MediaPtr &, const MediaPtr &, double>;
    using PositionFault = Callback<const MarvossErrors &, const MediaPtr &, double>;

    // Editing and sharing: the reply document or the errors with the node or album.
    using AssetDocument = Callback<const XmlElement::Ptr &, const AssetPtr &>;
    using AssetFault = Callback<const MarvossErrors &, const AssetPtr &>;
    using AlbumDocument = Callback<const XmlElement::Ptr &, const AlbumPtr &>;
    using AlbumFault = Callback<const MarvossErrors &, const AlbumPtr &>;
    // Parent, name asked for, new folder.
    using FolderCreated = Callback<const FolderPtr &, const QString &, const AssetPtr &>;
    // Target, assets sent, copies.
    using AssetsCopied = Callback<const FolderPtr &, const Assets &, const Assets &>;
    // Source, target, assets sent, moved nodes.
    using AssetsMoved = Callback<const FolderPtr &, const FolderPtr &, const Assets &, const Assets &>;
    using AlbumOrdered = Callback<const AlbumPtr &, const Assets &, qint32>;
    using AlbumOrderFault = Callback<const MarvossErrors &, const AlbumPtr &, const Assets &, qint32>;

    // Contacts: the user first, then the contacts; errors last.
    using ContactsListed = Callback<const UserPtr &, const Contacts &>;
    using ContactSuccess = Callback<const UserPtr &, const ContactPtr &>;
    using ContactFault = Callback<const UserPtr &, const ContactPtr &, const MarvossErrors &>;
    // User, contacts sent, the device's records of them.
    using ContactsCreated = Callback<const UserPtr &, const Contacts &, const Contacts &>;
    using ContactsFault = Callback<const UserPtr &, const Contacts &, const MarvossErrors &>;
    // User, contact, its previous address.
    using ContactEdited = Callback<const UserPtr &, const ContactPtr &, const QString &>;
    using ContactEditFault = Callback<const UserPtr &, const ContactPtr &, const QString &, const MarvossErrors &>;

    // Administration
    using JobFault = Callback<const JobPtr &, const MarvossErrors &>;
    using ServiceFault = Callback<const ServicePtr &, const MarvossErrors &>;
    using BackupAssetPtr = std::shared_ptr<BackupAssetVO>;
    // A page of a backup folder with the node, offset, length and background flag.
    using BackupPageSuccess = Callback<const XmlElement::Ptr &, const BackupAssetPtr &, int, int, bool>;
    using BackupPageFault = Callback<const MarvossErrors &, const BackupAssetPtr &, int, int, bool>;
    using PreferencesSuccess = Callback<const Preferences &>;
    using PreferencesFault = Callback<const PreferencePairs &, const MarvossErrors &>;

    // The operations a batch call may stand for (RPCVO::target); see executeBatchRPC.
    static const QString RPC_GET_DIRECTORY_LAST_MODIFIED;
    static const QString RPC_GET_FILE_SYSTEM_LAST_MODIFIED;
    static const QString RPC_GET_ACTIVE_JOBS;
    static const QString RPC_GET_MEDIA_SOURCES;

    // Implementations are held through IMarvoss pointers, as GetServerConfigResponder does, so
    // destruction has to be virtual.
    virtual ~IMarvoss() = default;

    // Without callbacks the sender does not learn whether the lines arrived.
    virtual void log(const QStringList &lines) = 0;
    // First step of a sign-in through the portal. GetCentralServerAuthTokenResponder reports
    // success only when the token names an absolute device address, which tokenLogin() needs. Both
    // callbacks return the password as their third argument.
    virtual void getCentralServerAuthToken(const QString &portalURL, const QString &deviceName, const QString &userName,
                                           const QString &password, AuthTokenSuccess success, AuthTokenFault fault) = 0;
    // Second step, with the token of the first. The token comes back either way; success adds the
    // session.
    virtual void tokenLogin(const TokenPtr &token, TokenLoginSuccess success, TokenLoginFault fault) = 0;
    // A document with error elements still counts as success, so a fault here means that no
    // document came.
    virtual void getClientConfig(ClientConfigSuccess success, Fault fault) = 0;
    // Has a side effect: while getReleaseVersion() is empty, the answer's release is stored before
    // the success callback runs.
    virtual void getServerConfig(const QString &uri, ServerConfigSuccess success, Fault fault) = 0;
    // Takes a URI, where updateUser() and deleteUser() take the user name.
    virtual void getUser(const QString &uri, UserSuccess success, Fault fault) = 0;
    // The two flags stand side by side, administrator before family member; swapped arguments
    // would compile without a warning.
    virtual void createUser(const QString &userName, const QString &displayName, const QString &password, bool isAdmin,
                            bool isFamilyMember, UserSuccess success, Fault fault) = 0;
    // Has the same parameters in the same order as createUser(), so the two calls are easy to mix
    // up.
    virtual void updateUser(const QString &userName, const QString &displayName, const QString &password, bool isAdmin,
                            bool isFamilyMember, UserSuccess success, Fault fault) = 0;
    // Success gives a name, not a user record.
    virtual void deleteUser(const QString &userName, UserNameSuccess success, Fault fault) = 0;
    virtual void getAllUsers(UsersSuccess success, Fault fault) = 0;
    // Success gives the user record only; unlike tokenLogin() it hands over no session.
    virtual void validateLogin(const QString &userName, const QString &password, UserSuccess success, Fault fault) = 0;
    // Three texts in a row: address, old password, new password. The compiler cannot catch a wrong
    // order.
    virtual void setGuestPassword(const QString &email, const QString &oldPassword, const QString &newPassword,
                                  UserSuccess success, Fault fault) = 0;
    // Success carries nothing, so no new password comes back through it.
    virtual void resetGuestPassword(const QString &email, Done success, Fault fault) = 0;
    virtual void logout(UserSuccess success, Fault fault) = 0;

    // Jobs and logs
    virtual void getActiveJobs(const QString &userId, Callback<const QList<JobPtr> &> success, Fault fault) = 0;
    // Only the service comes back with the answer; a handler that needs the user has to capture
    // it.
    virtual void getTerminatedJobs(const UserPtr &user, const ServicePtr &service,
                                   Callback<const ServicePtr &, const QList<JobPtr> &> success, ServiceFault fault) = 0;
    // Success carries two job records, where clearJob() gives one.
    virtual void cancelJob(const JobPtr &job, Callback<const JobPtr &, const JobPtr &> success, JobFault fault) = 0;
    virtual void clearJob(const JobPtr &job, Callback<const JobPtr &> success, JobFault fault) = 0;
    // Covers the jobs of one service in a single request, and that service comes back in both
    // callbacks.
    virtual void clearAllJobs(const UserPtr &user, const ServicePtr &service, Callback<const ServicePtr &> success,
                              ServiceFault fault) = 0;
    // The job comes back in both callbacks, so logs of several jobs may arrive in any order.
    virtual void getLogs(const JobPtr &job, Callback<const JobPtr &, const QList<std::shared_ptr<LogVO>> &> success,
                         JobFault fault) = 0;

    // Browsing
    virtual void getMediaSources(Callback<const QList<std::shared_ptr<MediaSourceVO>> &> success, Fault fault) = 0;
    // The href does not come back with the document; a caller with several listings under way has
    // to capture it in the callbacks.
    virtual void getDirectoryListing(const QString &href, Document success, Fault fault) = 0;
    // The folder filter and the sort order are not among the values returned with a page. A caller
    // that changes either between requests has to remember which page belongs to which.
    // audioDetails stands after the callbacks because it has a default.
    virtual void getDirectoryContents(const FolderPtr &folder, int offset, const QString &startHref, int length,
                                      bool folderFilter, const QString &mediaFilter, const QString &sort,
                                      FolderPageSuccess success, FolderPageFault fault, bool audioDetails = false) = 0;
    // Both callbacks start with the href as it was asked for, not one read from the reply.
    virtual void getDirectoryAncestors(const QString &href, Callback<const QString &, const AssetPtr &> success,
                                       Callback<const QString &, const MarvossErrors &> fault) = 0;
    // Both callbacks end with a flag. The fault puts the errors first and adds a text that success
    // lacks.
    virtual void search(const QString &keywords, bool showProgress, SearchSuccess success, SearchFault fault) = 0;

    // Backup contents
    virtual void getDirectoryBackupContents(const std::shared_ptr<BackupAssetVO> &asset, int offset, int length,
                                            bool backgroundTask, BackupPageSuccess success, BackupPageFault fault) = 0;
    // Takes a backup job, but the callbacks carry a node; a handler that needs the job has to
    // capture it. Compare executeBackupJob(), whose fault returns the job.
    virtual void scheduleBackupJob(const std::shared_ptr<BackupJobVO> &job, AssetDocument success,
                                   AssetFault fault) = 0;

    // Modification times
    virtual void getDirectoryLastModified(const FolderPtr &folder, Callback<const FolderPtr &, qint32> success,
                                          Callback<const FolderPtr &, const MarvossErrors &> fault) = 0;
    // Success names the node by the reply's href and not by the asset passed in, and the fault
    // names no node at all, so the caller matches by href or captures the asset. A time of 0 may
    // mean that the reply held no number.
    virtual void getFileSystemLastModified(const AssetPtr &asset, Callback<const QString &, qint32> success,
                                           Fault fault) = 0;

    // Editing
    virtual void createDirectory(const FolderPtr &parent, const QString &name, FolderCreated success, Fault fault) = 0;
    // Success carries two nodes; the fault carries neither, so undoing a name already shown needs
    // a captured asset.
    virtual void renameAsset(const AssetPtr &asset, const QString &newName,
                             Callback<const AssetPtr &, const AssetPtr &> success, Fault fault) = 0;
    // The album comes back, the cover does not.
    virtual void updateAlbumCover(const AlbumPtr &album, const AssetPtr &cover, Callback<const AlbumPtr &> success,
                                  Fault fault) = 0;
    // The share flag is not returned, so one handler for both directions has to capture it.
    virtual void setDirectoryDMASharing(const FolderPtr &folder, bool share,
                                        Callback<const FolderPtr &, const AssetPtr &> success, Fault fault) = 0;
    virtual void deleteMediaAsset(const AssetPtr &asset, Callback<const AssetPtr &> success, Fault fault) = 0;
    // The whole list shares one pair of callbacks, and the fault passes the errors without the
    // list.
    virtual void deleteMultipleMediaAssets(const Assets &assets, Callback<const Assets &> success, Fault fault) = 0;

    // Gives the document as it came; building albums from it is left to the caller.
    virtual void getAlbumList(const QString &uri, Document success, Fault fault) = 0;

    // The fault is spelled out because it has the album first, while AlbumFault has the errors
    // first.
    virtual void createAlbum(const UserPtr &user, const AlbumPtr &album,
                             Callback<const AlbumPtr &, const AlbumPtr &> success,
                             Callback<const AlbumPtr &, const MarvossErrors &> fault) = 0;
    // Starts with the target folder, unlike moveAssets(), which has the source in that place.
    virtual void copyAssets(const FolderPtr &target, const Assets &assets, AssetsCopied success, Fault fault) = 0;
    // Source and target have the same type, so only their order tells them apart: source first,
    // here and in the success callback.
    virtual void moveAssets(const FolderPtr &source, const FolderPtr &target, const Assets &assets, AssetsMoved success,
                            Fault fault) = 0;
    // The album comes before the document, the reverse of AlbumDocument, so a handler made for
    // that type does not fit.
    virtual void addAssetsToAlbum(const AlbumPtr &album, const Assets &assets,
                                  Callback<const AlbumPtr &, const XmlElement::Ptr &> success, Fault fault) = 0;

    // Fault: errors only.
    virtual void getAlbumContents(const AlbumPtr &album, int offset, const QString &startHref, int length,
                                  const QString &mediaFilter, const QString &sort, AlbumPageSuccess success,
                                  Fault fault, bool audioDetails = false) = 0;

    // Both callbacks return album, assets and index, enough to apply or take back the move without
    // other records; the fault has the errors in front.
    virtual void orderAlbum(const AlbumPtr &album, const Assets &assets, qint32 index, AlbumOrdered success,
                            AlbumOrderFault fault) = 0;

    // Here the asset comes before the errors, while AssetFault of setAssetDetails() has them the
    // other way round.
    virtual void getAssetDetails(const AssetPtr &asset, Callback<const AssetPtr &> success,
                                 Callback<const AssetPtr &, const MarvossErrors &> fault) = 0;

    // No changed values are passed separately; the asset is the only input. Success gives it back
    // behind the reply document.
    virtual void setAssetDetails(const AssetPtr &asset, AssetDocument success, AssetFault fault) = 0;
    // Neither callback names the asset, so a caller that moves on to another node meanwhile has to
    // capture the one it asked for.
    virtual void getAssetDetailsTags(const AssetPtr &asset, Document success, Fault fault) = 0;
    // Unlike the reading call, this one returns the asset in both callbacks.
    virtual void setAssetDetailsTags(const AssetPtr &asset, AssetDocument success, AssetFault fault) = 0;

    // Playback positions
    virtual void saveMediaPlaybackSession(const std::shared_ptr<MultimediaAssetVO> &asset, double position,
                                          PositionSaved success, PositionFault fault) = 0;
    // Takes no position, and its callbacks carry none, so handlers of saveMediaPlaybackSession()
    // do not fit.
    virtual void resetMediaPlaybackSession(const std::shared_ptr<MultimediaAssetVO> &asset, MediaSuccess success,
                                           MediaFault fault) = 0;

    // The direction is in the method's name and not in the answer; a handler shared by both
    // rotations has to capture it.
    virtual void setImageRotateLeft(const AssetPtr &asset, AssetDocument success, AssetFault fault) = 0;
    virtual void setImageRotateRight(const AssetPtr &asset, AssetDocument success, AssetFault fault) = 0;

    // Preferences
    virtual void setUserPreference(const PreferencePairs &pairs, PreferencesSuccess success,
                                   PreferencesFault fault) = 0;
    // Has the same types as setUserPreference(), so the method alone decides whose preferences
    // change. A fault returns the pairs, with which the caller can try again.
    virtual void setServerPreference(const PreferencePairs &pairs, PreferencesSuccess success,
                                     PreferencesFault fault) = 0;
    // Has no user parameter, so the caller cannot choose another user's preferences here.
    virtual void getUserPreferences(PreferencesSuccess success, Fault fault) = 0;
    // Leaving out the category passes a null text. It stands after the callbacks because of its
    // default.
    virtual void getServerPreferences(PreferencesSuccess success, Fault fault, const QString &category = QString()) = 0;

    // Only the fault returns the user; the success document comes alone.
    virtual void getGalleryListing(const UserPtr &user, Document success, UserFault fault) = 0;

    // The album is the only value passed; there is no separate list of recipients.
    virtual void sendSharingEmail(const AlbumPtr &album, AlbumDocument success, AlbumFault fault) = 0;

    // Themes
    virtual void getThemesListing(const QString &themesURI, const QString &locale,
                                  Callback<const QList<std::shared_ptr<AlbumTheme>> &> success, Fault fault) = 0;
    // The locale is needed again when the answer arrives, as GetThemeResponder builds the theme
    // with it. It is not returned, and a fault does not name the album.
    virtual void getTheme(const AlbumPtr &album, const QString &locale,
                          Callback<const AlbumPtr &, const std::shared_ptr<AlbumTheme> &> success, Fault fault) = 0;

    // Contacts
    virtual void getContacts(const UserPtr &user, ContactsListed success, UserFault fault) = 0;
    // Either way the user and a contact come back; the fault adds the errors at the end.
    virtual void createContact(const UserPtr &user, const ContactPtr &contact, ContactSuccess success,
                               ContactFault fault) = 0;
    // One request for the whole list, with one answer for it; on a fault the list sent comes back
    // in front of the errors.
    virtual void createContacts(const UserPtr &user, const Contacts &contacts, ContactsCreated success,
                                ContactsFault fault) = 0;
    // The old address travels beside the contact and returns in both callbacks, so a handler can
    // find an entry it still keeps under that address.
    virtual void editContact(const UserPtr &user, const ContactPtr &contact, const QString &previousEmail,
                             ContactEdited success, ContactEditFault fault) = 0;
    // Uses the callback types of createContact(), so a shared handler cannot tell from its
    // arguments which of the two was done.
    virtual void deleteContact(const UserPtr &user, const ContactPtr &contact, ContactSuccess success,
                               ContactFault fault) = 0;

    // The server release that requests carry; a null text is none.
    virtual void setReleaseVersion(const QString &release) = 0;
    // An empty result lets the next server configuration fill in the release; any other is left
    // alone by GetServerConfigResponder.
    virtual QString getReleaseVersion() const = 0;
    virtual void getServerNotifs(Document success, Fault fault) = 0;
    // Success has no arguments here or in shutdown(), so it tells no more than that the request
    // was answered without errors.
    virtual void restart(Done success, Fault fault) = 0;
    virtual void shutdown(Done success, Fault fault) = 0;

    // Software and module updates
    virtual void checkSoftwareUpdates(Callback<const QString &, const QString &> success, Fault fault) = 0;
    // Has the callback shape of checkSoftwareUpdates(), so one handler can serve both sources.
    virtual void checkLocalSoftwareUpdates(Callback<const QString &, const QString &> success, Fault fault) = 0;
    // Takes no file name, unlike applySoftwareUpdate() and deleteUpdate(), which both need one.
    virtual void downloadSoftwareUpdate(Done success, Fault fault) = 0;
    virtual void applySoftwareUpdate(const QString &fileName, Done success, Fault fault) = 0;
    // Cancels a download; cancelUpdate() is a separate operation with the same signature, so the
    // wrong one would compile as well.
    virtual void cancelUpdateDownload(Callback<const QString &> success, Fault fault) = 0;
    virtual void cancelUpdate(Callback<const QString &> success, Fault fault) = 0;
    // One call gives one answer, so following a download takes repeated calls. Progress is a text;
    // a caller that wants a number has to convert it.
    virtual void checkUpdateDownloadProgress(Callback<const QString &> success, Fault fault) = 0;
    virtual void checkUpdateApplyProgress(Callback<const QString &> success, Fault fault) = 0;
    virtual void deleteUpdate(const QString &fileName, Done success, Fault fault) = 0;

    // Asks for no old password, unlike setGuestPassword().
    virtual void setUserPassword(const QString &userName, const QString &password, Done success, Fault fault) = 0;

    // Storage and backup
    virtual void getDiskspace(Document success, Fault fault) = 0;
    // The fault ends with a text after the errors, so a plain Fault handler does not fit.
    virtual void isStorageAvailable(const QString &storageClass, const UserPtr &user,
                                    Callback<const std::shared_ptr<StorageAvailabilityVO> &> success,
                                    Callback<const MarvossErrors &, const QString &> fault) = 0;
    // The class is a text here but a number in the report: GetStorageStatisticsResponder turns
    // "online" into 1, "usb" into 2 and other texts into 3.
    virtual void getStorageReport(const QString &storageClass, const UserPtr &user,
                                  Callback<const StorageReportPtr &> success, Fault fault) = 0;
    // The fault has the job before the errors; success gives only the document.
    virtual void executeBackupJob(const std::shared_ptr<BackupJobVO> &job, Document success,
                                  Callback<const std::shared_ptr<BackupJobVO> &, const MarvossErrors &> fault) = 0;
    virtual void getAd(const QString &pageId, Callback<const std::shared_ptr<AdVO> &> success, Fault fault) = 0;
    // Success is a single number, without the module's name; checks of several modules need it
    // captured.
    virtual void checkModuleUpdates(const QString &moduleName, Callback<double> success, Fault fault) = 0;

    // Each call's target is one of the RPC_ names above. Success returns a list of calls, while a
    // fault brings errors for the batch as a whole and no list.
    virtual void executeBatchRPC(const QList<std::shared_ptr<RPCVO>> &calls,
                                 Callback<const QList<std::shared_ptr<RPCVO>> &> success, Fault fault) = 0;

    // Gives a finished report, where getDiskspace() leaves the reading of the document to its
    // caller.
    virtual void getBackupDiskspace(Callback<const StorageReportPtr &> success, Fault fault) = 0;
    // The list may be empty, which is a success and not a fault.
    virtual void getDiskSpaceWarnings(Callback<const QList<std::shared_ptr<StorageDeviceVO>> &> success,
                                      Fault fault) = 0;

    // One path answers for all the assets together. It lacks the device's base URL, and a reply
    // without a token still succeeds with a path that ends in "/", so the caller has to look at
    // the text before using it.
    virtual void getDownloadURL(const Assets &assets, Callback<const Assets &, const QString &> success,
                                Callback<const Assets &, const MarvossErrors &> fault) = 0;
};
