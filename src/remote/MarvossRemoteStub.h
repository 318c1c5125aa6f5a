#pragma once

#include "remote/IMarvoss.h"
#include "remote/RemoteStubBase.h"

#include <initializer_list>
#include <memory>
#include <utility>

// The one implementation of the server API, on the request pipeline. Reached through
// Marvoss::getInstance(); made on first use and kept for the life of the process.
class MarvossRemoteStub final : public RemoteStubBase, public IMarvoss
{
public:
    // Session, configuration and accounts
    static const QString USER_SESSION_HREF;
    static const QString CONFIG_FILE_URI;
    static const QString CONFIG_FILE_NO_CACHE_PARAM;
    static const QString USERS_URI;
    static const QString GUESTS_URI;
    static const QString SERVER_ADMIN_URI;
    static const QString GET_NOTIFS_URI;
    static const QString LOG_MESSAGE_URI;

    // Browsing, playback positions and batch calls. The query keys of a folder or album page
    // go in this order, before "method", "release" and the session id.
    static const QString DIR_CONTENTS_OFFSET_PARAM;
    static const QString DIR_CONTENTS_START_HREF;
    static const QString DIR_CONTENTS_LENGTH_PARAM;
    static const QString DIR_CONTENTS_FOLDER_FILTER_PARAM;
    static const QString DIR_CONTENTS_MEDIA_FILTER_PARAM;
    static const QString DIR_CONTENTS_SORT_FILTER_PARAM;
    static const QString DIR_CONTENTS_INCLUDE_AUDIO_DETAILS_PARAM;
    static const QString DIRECTORY_LISTING;
    static const QString ANCESTOR_LISTING;
    static const QString LAST_MODIFIED;
    static const QString SAVED_POSITION;
    static const QString DETAILS;
    static const QString GALLERY;
    static const QString MEDIA_SOURCES;
    static const QString SEARCH_URI;
    static const QString SEARCH_KEYWORD_PARAM;
    static const QString BATCH_OPERATION_URI;
    static const QString JOBS_BASE_URI;
    static const QString GET_JOBS_FILTER_PARAM;
    static const QString GET_ACTIVE_JOBS_FILTER;

    // Editing and sharing. The suffixes "/cover", "/trash", "/movelist" and "/tags" are
    // written where they are used.
    static const QString BATCH_DELETE_FILES_URI;
    static const QString MULTI_FILE_OR_FOLDER_DOWNLOAD_URI;
    static const QString MULTI_ALBUM_FILE_OR_ALBUM_DOWNLOAD_URI;
    static const QString NAME;
    static const QString ORDER;
    static const QString EMAIL;
    // Body templates, parsed anew for each request.
    static const QString CREATE_DIRECTORY_XML_REQUEST;

    // Administration. The backup and disk-space paths and the update suffixes are written
    // where they are used.
    static const QString GET_TERMINATED_JOBS_FILTER;
    static const QString CANCEL_JOB_REQUEST_BODY;
    static const QString LOGS;
    static const QString PREFERENCES;
    static const QString ADS_URI;
    static const QString MODULES_URI;
    static const QString SERVER_CONFIG_URI;
    static const QString SERVER_URI;
    static const QString DISK_SPACE_WARNINGS_URI;

    // Hands out shared ownership, so a caller that keeps the pointer also keeps the stub alive.
    static std::shared_ptr<MarvossRemoteStub> getInstance();

    // An element of that name whose only content is a CDATA section holding the text (a text
    // holding "]]>" is written as several sections).
    static XmlElement::Ptr CDATA(const QString &name, const QString &content);

    // Deleting the copy operations also suppresses the implicit moves, so the stub can be neither
    // duplicated nor emptied into another object.
    MarvossRemoteStub(const MarvossRemoteStub &) = delete;
    MarvossRemoteStub &operator=(const MarvossRemoteStub &) = delete;

    // Takes no callbacks, so the caller gets no word of how the logging went.
    void log(const QStringList &lines) override;
    void getCentralServerAuthToken(const QString &portalURL, const QString &deviceName, const QString &userName,
                                   const QString &password, AuthTokenSuccess success, AuthTokenFault fault) override;
    void tokenLogin(const TokenPtr &token, TokenLoginSuccess success, TokenLoginFault fault) override;
    void getClientConfig(ClientConfigSuccess success, Fault fault) override;
    void getServerConfig(const QString &uri, ServerConfigSuccess success, Fault fault) override;
    void getUser(const QString &uri, UserSuccess success, Fault fault) override;
    void createUser(const QString &userName, const QString &displayName, const QString &password, bool isAdmin,
                    bool isFamilyMember, UserSuccess success, Fault fault) override;
    void updateUser(const QString &userName, const QString &displayName, const QString &password, bool isAdmin,
                    bool isFamilyMember, UserSuccess success, Fault fault) override;
    void deleteUser(const QString &userName, UserNameSuccess success, Fault fault) override;
    void getAllUsers(UsersSuccess success, Fault fault) override;
    void validateLogin(const QString &userName, const QString &password, UserSuccess success, Fault fault) override;
    void setGuestPassword(const QString &email, const QString &oldPassword, const QString &newPassword,
                          UserSuccess success, Fault fault) override;
    void resetGuestPassword(const QString &email, Done success, Fault fault) override;
    void logout(UserSuccess success, Fault fault) override;
    // Takes a bare user id, where getTerminatedJobs() needs a user and a service object. An empty
    // id ends in fault and no request is sent.
    void getActiveJobs(const QString &userId, Callback<const QList<JobPtr> &> success, Fault fault) override;
    // The service passed in comes back as the first argument of both callbacks, so one handler can
    // tell the answers for several services apart. It may come back null if it was null in the
    // call.
    void getTerminatedJobs(const UserPtr &user, const ServicePtr &service,
                           Callback<const ServicePtr &, const QList<JobPtr> &> success, ServiceFault fault) override;
    void cancelJob(const JobPtr &job, Callback<const JobPtr &, const JobPtr &> success, JobFault fault) override;
    void clearJob(const JobPtr &job, Callback<const JobPtr &> success, JobFault fault) override;
    void clearAllJobs(const UserPtr &user, const ServicePtr &service, Callback<const ServicePtr &> success,
                      ServiceFault fault) override;
    void getLogs(const JobPtr &job, Callback<const JobPtr &, const QList<std::shared_ptr<LogVO>> &> success,
                 JobFault fault) override;
    void getMediaSources(Callback<const QList<std::shared_ptr<MediaSourceVO>> &> success, Fault fault) override;
    void getDirectoryListing(const QString &href, Document success, Fault fault) override;
    // A default argument is picked by the static type at the call: a caller that holds an IMarvoss
    // gets the default written there, not the one written here. The defaults here, in
    // getAlbumContents() and in getServerPreferences() must therefore agree with the interface, or
    // the same call would act differently through the two types.
    void getDirectoryContents(const FolderPtr &folder, int offset, const QString &startHref, int length,
                              bool folderFilter, const QString &mediaFilter, const QString &sort,
                              FolderPageSuccess success, FolderPageFault fault, bool audioDetails = false) override;
    void getDirectoryAncestors(const QString &href, Callback<const QString &, const AssetPtr &> success,
                               Callback<const QString &, const MarvossErrors &> fault) override;
    void search(const QString &keywords, bool showProgress, SearchSuccess success, SearchFault fault) override;
    // An offset of -1 asks for a page with no offset in the query. The asset, offset, length and
    // backgroundTask also go to the responder, or to fault when the asset is null or has no href,
    // so the caller can match an outcome to its request.
    void getDirectoryBackupContents(const std::shared_ptr<BackupAssetVO> &asset, int offset, int length,
                                    bool backgroundTask, BackupPageSuccess success, BackupPageFault fault) override;
    // Sends one request for each non-null asset of the job and gives each its own copies of the
    // callbacks, so success and fault must be fit to run several times for one call.
    void scheduleBackupJob(const std::shared_ptr<BackupJobVO> &job, AssetDocument success, AssetFault fault) override;
    void getDirectoryLastModified(const FolderPtr &folder, Callback<const FolderPtr &, qint32> success,
                                  Callback<const FolderPtr &, const MarvossErrors &> fault) override;
    void getFileSystemLastModified(const AssetPtr &asset, Callback<const QString &, qint32> success,
                                   Fault fault) override;
    void createDirectory(const FolderPtr &parent, const QString &name, FolderCreated success, Fault fault) override;
    void renameAsset(const AssetPtr &asset, const QString &newName,
                     Callback<const AssetPtr &, const AssetPtr &> success, Fault fault) override;
    void updateAlbumCover(const AlbumPtr &album, const AssetPtr &cover, Callback<const AlbumPtr &> success,
                          Fault fault) override;
    void setDirectoryDMASharing(const FolderPtr &folder, bool share,
                                Callback<const FolderPtr &, const AssetPtr &> success, Fault fault) override;
    void deleteMediaAsset(const AssetPtr &asset, Callback<const AssetPtr &> success, Fault fault) override;
    void deleteMultipleMediaAssets(const Assets &assets, Callback<const Assets &> success, Fault fault) override;
    void getAlbumList(const QString &uri, Document success, Fault fault) override;
    void createAlbum(const UserPtr &user, const AlbumPtr &album, Callback<const AlbumPtr &, const AlbumPtr &> success,
                     Callback<const AlbumPtr &, const MarvossErrors &> fault) override;
    void copyAssets(const FolderPtr &target, const Assets &assets, AssetsCopied success, Fault fault) override;
    void moveAssets(const FolderPtr &source, const FolderPtr &target, const Assets &assets, AssetsMoved success,
                    Fault fault) override;
    void addAssetsToAlbum(const AlbumPtr &album, const Assets &assets,
                          Callback<const AlbumPtr &, const XmlElement::Ptr &> success, Fault fault) override;
    void getAlbumContents(const AlbumPtr &album, int offset, const QString &startHref, int length,
                          const QString &mediaFilter, const QString &sort, AlbumPageSuccess success, Fault fault,
                          bool audioDetails = false) override;
    void orderAlbum(const AlbumPtr &album, const Assets &assets, qint32 index, AlbumOrdered success,
                    AlbumOrderFault fault) override;
    void getAssetDetails(const AssetPtr &asset, Callback<const AssetPtr &> success,
                         Callback<const AssetPtr &, const MarvossErrors &> fault) override;
    void setAssetDetails(const AssetPtr &asset, AssetDocument success, AssetFault fault) override;
    void getAssetDetailsTags(const AssetPtr &asset, Document success, Fault fault) override;
    void setAssetDetailsTags(const AssetPtr &asset, AssetDocument success, AssetFault fault) override;
    void saveMediaPlaybackSession(const std::shared_ptr<MultimediaAssetVO> &asset, double position,
                                  PositionSaved success, PositionFault fault) override;
    void resetMediaPlaybackSession(const std::shared_ptr<MultimediaAssetVO> &asset, MediaSuccess success,
                                   MediaFault fault) override;
    void setImageRotateLeft(const AssetPtr &asset, AssetDocument success, AssetFault fault) override;
    void setImageRotateRight(const AssetPtr &asset, AssetDocument success, AssetFault fault) override;
    // Needs the user URI from the session's start parameters; without it the call ends in fault
    // with the pairs handed back. setServerPreference() depends in the same way on the server
    // configuration URI.
    void setUserPreference(const PreferencePairs &pairs, PreferencesSuccess success, PreferencesFault fault) override;
    void setServerPreference(const PreferencePairs &pairs, PreferencesSuccess success, PreferencesFault fault) override;
    void getUserPreferences(PreferencesSuccess success, Fault fault) override;
    // An empty category, which is the default, asks for the path ending in "/prefs"; the category
    // "mail" asks for "/prefs/mail" instead.
    void getServerPreferences(PreferencesSuccess success, Fault fault, const QString &category = QString()) override;
    void getGalleryListing(const UserPtr &user, Document success, UserFault fault) override;
    void sendSharingEmail(const AlbumPtr &album, AlbumDocument success, AlbumFault fault) override;
    void getThemesListing(const QString &themesURI, const QString &locale,
                          Callback<const QList<std::shared_ptr<AlbumTheme>> &> success, Fault fault) override;
    void getTheme(const AlbumPtr &album, const QString &locale,
                  Callback<const AlbumPtr &, const std::shared_ptr<AlbumTheme> &> success, Fault fault) override;
    void getContacts(const UserPtr &user, ContactsListed success, UserFault fault) override;
    void createContact(const UserPtr &user, const ContactPtr &contact, ContactSuccess success,
                       ContactFault fault) override;
    void createContacts(const UserPtr &user, const Contacts &contacts, ContactsCreated success,
                        ContactsFault fault) override;
    void editContact(const UserPtr &user, const ContactPtr &contact, const QString &previousEmail,
                     ContactEdited success, ContactEditFault fault) override;
    void deleteContact(const UserPtr &user, const ContactPtr &contact, ContactSuccess success,
                       ContactFault fault) override;
    void setReleaseVersion(const QString &release) override;
    QString getReleaseVersion() const override;
    void getServerNotifs(Document success, Fault fault) override;
    void restart(Done success, Fault fault) override;
    void shutdown(Done success, Fault fault) override;
    void checkSoftwareUpdates(Callback<const QString &, const QString &> success, Fault fault) override;
    void checkLocalSoftwareUpdates(Callback<const QString &, const QString &> success, Fault fault) override;
    void downloadSoftwareUpdate(Done success, Fault fault) override;
    // The file name travels as an attribute of the command. A null QString leaves that attribute
    // out, while an empty but non-null one still sends it, so the two are not interchangeable here
    // or in deleteUpdate().
    void applySoftwareUpdate(const QString &fileName, Done success, Fault fault) override;
    void cancelUpdateDownload(Callback<const QString &> success, Fault fault) override;
    void cancelUpdate(Callback<const QString &> success, Fault fault) override;
    void checkUpdateDownloadProgress(Callback<const QString &> success, Fault fault) override;
    void checkUpdateApplyProgress(Callback<const QString &> success, Fault fault) override;
    void deleteUpdate(const QString &fileName, Done success, Fault fault) override;
    void setUserPassword(const QString &userName, const QString &password, Done success, Fault fault) override;
    void getDiskspace(Document success, Fault fault) override;
    // The errors come first in this fault and the storage class second, the reverse of the order
    // in executeBackupJob(). That order decides whether a failed check goes through
    // UnsentRequest::faultFirst or faultLast.
    void isStorageAvailable(const QString &storageClass, const UserPtr &user,
                            Callback<const std::shared_ptr<StorageAvailabilityVO> &> success,
                            Callback<const MarvossErrors &, const QString &> fault) override;
    void getStorageReport(const QString &storageClass, const UserPtr &user, Callback<const StorageReportPtr &> success,
                          Fault fault) override;
    void executeBackupJob(const std::shared_ptr<BackupJobVO> &job, Document success,
                          Callback<const std::shared_ptr<BackupJobVO> &, const MarvossErrors &> fault) override;
    void getAd(const QString &pageId, Callback<const std::shared_ptr<AdVO> &> success, Fault fault) override;
    void checkModuleUpdates(const QString &moduleName, Callback<double> success, Fault fault) override;
    void executeBatchRPC(const QList<std::shared_ptr<RPCVO>> &calls,
                         Callback<const QList<std::shared_ptr<RPCVO>> &> success, Fault fault) override;
    // Reads the same server path as getDiskspace(), but its responder delivers a storage report
    // where the other one serves a Document callback.
    void getBackupDiskspace(Callback<const StorageReportPtr &> success, Fault fault) override;
    void getDiskSpaceWarnings(Callback<const QList<std::shared_ptr<StorageDeviceVO>> &> success, Fault fault) override;
    void getDownloadURL(const Assets &assets, Callback<const Assets &, const QString &> success,
                        Callback<const Assets &, const MarvossErrors &> fault) override;

private:
    // Being private, it is out of reach of std::make_shared, so the object has to be constructed
    // inside a member of this class.
    MarvossRemoteStub() = default;
    // Helpers of every family's file (MarvossRemoteStub*.cpp).
    static void sending(const char *operation);
    // Called with the same name as sending(), once the request has been handed over, so the two
    // log entries of an operation can be paired. Both take a plain C string; operations whose
    // label is put together at run time write to the log category themselves.
    static void waiting(const char *operation);
    // The list and the name views live only for the duration of the call, so nothing may hold on
    // to them after the return. The attribute values are QStrings and own their text.
    static XmlElement::Ptr element(QStringView name, std::initializer_list<std::pair<QStringView, QString>> attributes);
    static QString trueFalse(bool on);

    // The session id of the start-parameter map, read at each call.
    static QString getSessionID();
    // Takes the same five values as createUser() and updateUser(), in the same order; the two
    // bools stand side by side, so swapping them would still compile.
    static XmlElement::Ptr userElement(const QString &userName, const QString &displayName, const QString &password,
                                       bool isAdmin, bool isFamilyMember);

    // Paths and queries of the browsing family.
    // The query of a folder or album page, its keys in the device's order.
    static ToolBox::QueryPairs pageQuery(int offset, const QString &startHref, int length, bool folderFilter,
                                         const QString &mediaFilter, const QString &sort, bool audioDetails);
    // Takes a reference, so the caller has to check its pointer for null before it dereferences
    // it.
    static QString buildGetDirectoryLastModifiedURI(const AssetVO &asset);
    // Null while no user is signed in.
    static QString buildGetMediaSourcesURI();
    // The path; for a batch, the whole URL with the active-jobs filter and the session id.
    static QString buildGetActiveJobsURI(const QString &userId, bool forBatch = false);
    // Gives a due batch call its responder, href and method by the operation it stands for.
    static void populateBatchRPC(RPCVO &call);

    // Paths and bodies of the editing, sharing and administration families.
    static QString buildGetTerminatedJobsURI(const QString &userName, const QString &serviceName);
    // Gives the same path as buildGetTerminatedJobsURI(); the HTTP method alone separates listing
    // the jobs from clearing them.
    static QString buildClearAllJobsURI(const QString &userName, const QString &serviceName);
    // "userURI" or "serverConfigURI" of the session's start parameters; null when not held.
    static QString initParameter(const QString &key);
    // Turns text such as CANCEL_JOB_REQUEST_BODY into an element, the form in which
    // executeServiceCall() is given a body.
    static XmlElement::Ptr parseTemplate(const QString &text);
    // PUTs a "command" element to SERVER_ADMIN_URI. The label is used for the log alone, while
    // name is what the server receives, and the two may differ. A null fileName means a command
    // without a file, and addRelease is passed on to the pipeline.
    void sendAdminCommand(const char *label, const QString &name, const QString &fileName,
                          std::shared_ptr<IResponder> responder, bool addRelease = true);
};
