/*
 * Works by plain delegation: a call comes in through the IMarvoss interface, its parameters go on
 * unchanged to the object in m_inner, and the callbacks travel with them, so an answer goes
 * straight from the inner object to the caller. Nothing is cached, checked or counted on the way,
 * and the pointer to the inner object is the one piece of state. A derived class replaces single
 * methods and can still pass a call on through m_inner. The inner object is not told of its
 * wrapper, so operations it calls on itself do not run through such overrides.
 */
#pragma once

// An IMarvoss that hands every call to another one (the server stub by default). A test
// derives from it and overrides the operations it wants to watch or answer itself.

#include "model/AdVO.h"
#include "model/AlbumTheme.h"
#include "model/AlbumVO.h"
#include "model/BackupAssetVO.h"
#include "model/BackupJobVO.h"
#include "model/CSAuthTokenVO.h"
#include "model/ClientConfigVO.h"
#include "model/FolderVO.h"
#include "model/JobVO.h"
#include "model/LogVO.h"
#include "model/MarvossSessionVO.h"
#include "model/MediaSourceVO.h"
#include "model/MultimediaAssetVO.h"
#include "model/PreferenceVO.h"
#include "model/RPCVO.h"
#include "model/SearchResultsVO.h"
#include "model/ServerConfigVO.h"
#include "model/ServiceVO.h"
#include "model/StorageAvailabilityVO.h"
#include "model/StorageDeviceVO.h"
#include "model/StorageReportVO.h"
#include "model/UserVO.h"
#include "remote/IMarvoss.h"
#include "remote/MarvossRemoteStub.h"

#include <memory>

// The methods share one pattern. Strings, lists and shared pointers come in by const reference and
// go on as the same objects, while callbacks come in by value and are moved out, so the forwarder
// keeps no part of a request. A pure virtual operation added to IMarvoss needs a forwarder here
// too, or this class turns abstract and tests can no longer create it. The override keyword makes
// a signature that has drifted from the interface a build error.
class ForwardingMarvoss : public IMarvoss
{
public:
    // The default argument is evaluated at each construction that leaves it out, so the stub is
    // looked up at that moment. Passing another IMarvoss allows stacking, for example a forwarder
    // that records calls around a second one that answers them. The pointer must not be null,
    // since the methods below dereference it without a check. The explicit keyword stops a bare
    // shared_ptr from turning into a forwarder unnoticed.
    explicit ForwardingMarvoss(std::shared_ptr<IMarvoss> inner = MarvossRemoteStub::getInstance()) : m_inner(std::move(inner)) {}

    // There is no callback here, so a caller learns nothing about the outcome. An override that
    // wants to see the lines has to read them in this method, before forwarding or instead of it.
    void log(const QStringList &lines) override { m_inner->log(lines); }
    // The compiler cannot tell the four strings apart, so portalURL, deviceName, userName and
    // password must stand in the same order in the signature and in the call. To look at the
    // answer, an override passes its own lambda as success and calls the original from inside it.
    // That lambda must own the original by move or copy, because the answer may come after this
    // method has returned and its parameters are gone.
    void getCentralServerAuthToken(const QString &portalURL, const QString &deviceName, const QString &userName, const QString &password, AuthTokenSuccess success, AuthTokenFault fault) override { m_inner->getCentralServerAuthToken(portalURL, deviceName, userName, password, std::move(success), std::move(fault)); }
    void tokenLogin(const TokenPtr &token, TokenLoginSuccess success, TokenLoginFault fault) override { m_inner->tokenLogin(token, std::move(success), std::move(fault)); }
    // The two std::move arguments act on separate objects, so it does not matter in which order
    // C++ evaluates them. A callback given as nullptr stays empty on its way through, and what
    // happens to it then is up to the inner object.
    void getClientConfig(ClientConfigSuccess success, Fault fault) override { m_inner->getClientConfig(std::move(success), std::move(fault)); }
    void getServerConfig(const QString &uri, ServerConfigSuccess success, Fault fault) override { m_inner->getServerConfig(uri, std::move(success), std::move(fault)); }
    void getUser(const QString &uri, UserSuccess success, Fault fault) override { m_inner->getUser(uri, std::move(success), std::move(fault)); }
    // The two bools stand side by side, and an exchange would still build. With createUser("kid",
    // "The Kid", "pw", false, true, ...) the inner object must get isAdmin false and
    // isFamilyMember true; swapped, the same call would ask for an administrator outside the
    // family.
    void createUser(const QString &userName, const QString &displayName, const QString &password, bool isAdmin, bool isFamilyMember, UserSuccess success, Fault fault) override { m_inner->createUser(userName, displayName, password, isAdmin, isFamilyMember, std::move(success), std::move(fault)); }
    // The parameter list equals that of createUser, so a body that names the wrong method would
    // build and send an update as a creation. When a forwarder changes, the name it calls needs
    // the same care as its arguments.
    void updateUser(const QString &userName, const QString &displayName, const QString &password, bool isAdmin, bool isFamilyMember, UserSuccess success, Fault fault) override { m_inner->updateUser(userName, displayName, password, isAdmin, isFamilyMember, std::move(success), std::move(fault)); }
    // Success reports the user name as a string here, where createUser and updateUser report a
    // user object. An override that answers by itself must call success with the name.
    void deleteUser(const QString &userName, UserNameSuccess success, Fault fault) override { m_inner->deleteUser(userName, std::move(success), std::move(fault)); }
    void getAllUsers(UsersSuccess success, Fault fault) override { m_inner->getAllUsers(std::move(success), std::move(fault)); }
    void validateLogin(const QString &userName, const QString &password, UserSuccess success, Fault fault) override { m_inner->validateLogin(userName, password, std::move(success), std::move(fault)); }
    // The old password comes before the new one, and both are plain strings, so an exchange goes
    // unnoticed until the inner object rejects or misapplies it.
    void setGuestPassword(const QString &email, const QString &oldPassword, const QString &newPassword, UserSuccess success, Fault fault) override { m_inner->setGuestPassword(email, oldPassword, newPassword, std::move(success), std::move(fault)); }
    // Done carries no values, so an override can finish this operation by calling success() with
    // nothing.
    void resetGuestPassword(const QString &email, Done success, Fault fault) override { m_inner->resetGuestPassword(email, std::move(success), std::move(fault)); }
    void logout(UserSuccess success, Fault fault) override { m_inner->logout(std::move(success), std::move(fault)); }
    void getActiveJobs(const QString &userId, Callback<const QList<JobPtr> &> success, Fault fault) override { m_inner->getActiveJobs(userId, std::move(success), std::move(fault)); }
    // The success callback takes a service in front of the list of jobs, so an override that
    // answers without forwarding has to supply both values; the service it received as an argument
    // is the natural one to hand back.
    void getTerminatedJobs(const UserPtr &user, const ServicePtr &service,
                           Callback<const ServicePtr &, const QList<JobPtr> &> success,
                           IMarvoss::ServiceFault fault) override
    {
        m_inner->getTerminatedJobs(user, service, std::move(success), std::move(fault));
    }
    // Success takes two jobs of the same type. An override that wraps the callback must pass them
    // on in the order received, since an exchange would not be a type error.
    void cancelJob(const JobPtr &job, Callback<const JobPtr &, const JobPtr &> success,
                   IMarvoss::JobFault fault) override
    {
        m_inner->cancelJob(job, std::move(success), std::move(fault));
    }
    void clearJob(const JobPtr &job, Callback<const JobPtr &> success, IMarvoss::JobFault fault) override
    {
        m_inner->clearJob(job, std::move(success), std::move(fault));
    }
    void clearAllJobs(const UserPtr &user, const ServicePtr &service, Callback<const ServicePtr &> success,
                      IMarvoss::ServiceFault fault) override
    {
        m_inner->clearAllJobs(user, service, std::move(success), std::move(fault));
    }
    void getLogs(const JobPtr &job, Callback<const JobPtr &, const QList<std::shared_ptr<LogVO>> &> success,
                 IMarvoss::JobFault fault) override
    {
        m_inner->getLogs(job, std::move(success), std::move(fault));
    }
    void getMediaSources(Callback<const QList<std::shared_ptr<MediaSourceVO>> &> success, Fault fault) override { m_inner->getMediaSources(std::move(success), std::move(fault)); }
    void getDirectoryListing(const QString &href, Document success, Fault fault) override { m_inner->getDirectoryListing(href, std::move(success), std::move(fault)); }
    // The flag audioDetails stands after the two callbacks, so this call does not end with them as
    // most of its neighbours do. Nothing is checked on the way: a negative offset or an empty
    // startHref reaches the inner object as it is. An override that serves prepared pages has to
    // apply folderFilter, mediaFilter and sort itself if its test depends on them.
    void getDirectoryContents(const FolderPtr &folder, int offset, const QString &startHref, int length,
                              bool folderFilter, const QString &mediaFilter, const QString &sort,
                              IMarvoss::FolderPageSuccess success, IMarvoss::FolderPageFault fault,
                              bool audioDetails) override
    {
        // Both offset and length are int, with startHref between them, so exchanging the two would
        // build: a request for 50 entries from 0 would become one for 0 entries from 50.
        m_inner->getDirectoryContents(folder, offset, startHref, length, folderFilter, mediaFilter, sort,
                                      std::move(success), std::move(fault), audioDetails);
    }
    // Both callbacks lead with a string, and the fault has its errors in second place. In
    // isStorageAvailable the fault has the errors first and the string second, so a fault lambda
    // with named types cannot be copied from one to the other.
    void getDirectoryAncestors(const QString &href, Callback<const QString &, const AssetPtr &> success, Callback<const QString &, const MarvossErrors &> fault) override { m_inner->getDirectoryAncestors(href, std::move(success), std::move(fault)); }
    void search(const QString &keywords, bool showProgress, IMarvoss::SearchSuccess success,
                IMarvoss::SearchFault fault) override
    {
        m_inner->search(keywords, showProgress, std::move(success), std::move(fault));
    }
    // An int and a bool convert into each other without a cast, so length and backgroundTask must
    // keep their order. With length 50 and backgroundTask false, an exchange would build and ask
    // for 0 entries with the flag set.
    void getDirectoryBackupContents(const std::shared_ptr<BackupAssetVO> &asset, int offset, int length,
                                    bool backgroundTask, IMarvoss::BackupPageSuccess success,
                                    IMarvoss::BackupPageFault fault) override
    {
        m_inner->getDirectoryBackupContents(asset, offset, length, backgroundTask, std::move(success),
                                            std::move(fault));
    }
    void scheduleBackupJob(const std::shared_ptr<BackupJobVO> &job, IMarvoss::AssetDocument success,
                           IMarvoss::AssetFault fault) override
    {
        m_inner->scheduleBackupJob(job, std::move(success), std::move(fault));
    }
    // Success and fault both begin with the folder. The next method differs although its name is
    // close: its success begins with a string and its fault has the errors alone, so overrides of
    // the two need different lambdas.
    void getDirectoryLastModified(const FolderPtr &folder, Callback<const FolderPtr &, qint32> success, Callback<const FolderPtr &, const MarvossErrors &> fault) override { m_inner->getDirectoryLastModified(folder, std::move(success), std::move(fault)); }
    void getFileSystemLastModified(const AssetPtr &asset, Callback<const QString &, qint32> success, Fault fault) override { m_inner->getFileSystemLastModified(asset, std::move(success), std::move(fault)); }
    void createDirectory(const FolderPtr &parent, const QString &name, IMarvoss::FolderCreated success,
                         Fault fault) override
    {
        m_inner->createDirectory(parent, name, std::move(success), std::move(fault));
    }
    // Success takes two assets of one type, so their order is a matter of the interface and not of
    // the compiler. A wrapper around the callback has to keep it.
    void renameAsset(const AssetPtr &asset, const QString &newName, Callback<const AssetPtr &, const AssetPtr &> success, Fault fault) override { m_inner->renameAsset(asset, newName, std::move(success), std::move(fault)); }
    void updateAlbumCover(const AlbumPtr &album, const AssetPtr &cover, Callback<const AlbumPtr &> success, Fault fault) override { m_inner->updateAlbumCover(album, cover, std::move(success), std::move(fault)); }
    void setDirectoryDMASharing(const FolderPtr &folder, bool share, Callback<const FolderPtr &, const AssetPtr &> success, Fault fault) override { m_inner->setDirectoryDMASharing(folder, share, std::move(success), std::move(fault)); }
    void deleteMediaAsset(const AssetPtr &asset, Callback<const AssetPtr &> success, Fault fault) override { m_inner->deleteMediaAsset(asset, std::move(success), std::move(fault)); }
    // The list goes on by reference and belongs to the caller. An override that wants to look at
    // it after the call must take a copy; the copied list still points to the same assets, because
    // its elements are shared pointers.
    void deleteMultipleMediaAssets(const Assets &assets, Callback<const Assets &> success, Fault fault) override { m_inner->deleteMultipleMediaAssets(assets, std::move(success), std::move(fault)); }
    void getAlbumList(const QString &uri, Document success, Fault fault) override { m_inner->getAlbumList(uri, std::move(success), std::move(fault)); }
    void createAlbum(const UserPtr &user, const AlbumPtr &album, Callback<const AlbumPtr &, const AlbumPtr &> success, Callback<const AlbumPtr &, const MarvossErrors &> fault) override { m_inner->createAlbum(user, album, std::move(success), std::move(fault)); }
    void copyAssets(const FolderPtr &target, const Assets &assets, IMarvoss::AssetsCopied success, Fault fault) override
    {
        m_inner->copyAssets(target, assets, std::move(success), std::move(fault));
    }
    // Here source comes first and target second, while copyAssets begins with its target. Both are
    // folders, so an exchange would build and move the assets the wrong way.
    void moveAssets(const FolderPtr &source, const FolderPtr &target, const Assets &assets,
                    IMarvoss::AssetsMoved success, Fault fault) override
    {
        m_inner->moveAssets(source, target, assets, std::move(success), std::move(fault));
    }
    void addAssetsToAlbum(const AlbumPtr &album, const Assets &assets, Callback<const AlbumPtr &, const XmlElement::Ptr &> success, Fault fault) override { m_inner->addAssetsToAlbum(album, assets, std::move(success), std::move(fault)); }
    // Ends like getDirectoryContents, with audioDetails behind the callbacks, but has no folder
    // filter and a fault that carries errors without a folder. A body copied from the one does not
    // fit the other.
    void getAlbumContents(const AlbumPtr &album, int offset, const QString &startHref, int length,
                          const QString &mediaFilter, const QString &sort, IMarvoss::AlbumPageSuccess success,
                          Fault fault, bool audioDetails) override
    {
        m_inner->getAlbumContents(album, offset, startHref, length, mediaFilter, sort, std::move(success),
                                  std::move(fault), audioDetails);
    }
    // The index is handed on as it comes, also when it is negative or beyond the end of the album,
    // so range rules are up to the inner object.
    void orderAlbum(const AlbumPtr &album, const Assets &assets, qint32 index, IMarvoss::AlbumOrdered success,
                    IMarvoss::AlbumOrderFault fault) override
    {
        m_inner->orderAlbum(album, assets, index, std::move(success), std::move(fault));
    }
    void getAssetDetails(const AssetPtr &asset, Callback<const AssetPtr &> success, Callback<const AssetPtr &, const MarvossErrors &> fault) override { m_inner->getAssetDetails(asset, std::move(success), std::move(fault)); }
    void setAssetDetails(const AssetPtr &asset, IMarvoss::AssetDocument success, IMarvoss::AssetFault fault) override
    {
        m_inner->setAssetDetails(asset, std::move(success), std::move(fault));
    }
    void getAssetDetailsTags(const AssetPtr &asset, Document success, Fault fault) override { m_inner->getAssetDetailsTags(asset, std::move(success), std::move(fault)); }
    void setAssetDetailsTags(const AssetPtr &asset, IMarvoss::AssetDocument success,
                             IMarvoss::AssetFault fault) override
    {
        m_inner->setAssetDetailsTags(asset, std::move(success), std::move(fault));
    }
    // The position is passed as a double without rounding, and no range or unit is enforced here.
    // A test that compares it sees the very value its caller gave.
    void saveMediaPlaybackSession(const std::shared_ptr<MultimediaAssetVO> &asset, double position,
                                  IMarvoss::PositionSaved success, IMarvoss::PositionFault fault) override
    {
        m_inner->saveMediaPlaybackSession(asset, position, std::move(success), std::move(fault));
    }
    void resetMediaPlaybackSession(const std::shared_ptr<MultimediaAssetVO> &asset, IMarvoss::MediaSuccess success,
                                   IMarvoss::MediaFault fault) override
    {
        m_inner->resetMediaPlaybackSession(asset, std::move(success), std::move(fault));
    }
    // This method and setImageRotateRight have the same signature, so the name inside the body is
    // what tells them apart. A copied body left unchanged would build and turn the image the other
    // way.
    void setImageRotateLeft(const AssetPtr &asset, IMarvoss::AssetDocument success, IMarvoss::AssetFault fault) override
    {
        m_inner->setImageRotateLeft(asset, std::move(success), std::move(fault));
    }
    void setImageRotateRight(const AssetPtr &asset, IMarvoss::AssetDocument success,
                             IMarvoss::AssetFault fault) override
    {
        m_inner->setImageRotateRight(asset, std::move(success), std::move(fault));
    }
    void setUserPreference(const PreferencePairs &pairs, IMarvoss::PreferencesSuccess success,
                           IMarvoss::PreferencesFault fault) override
    {
        m_inner->setUserPreference(pairs, std::move(success), std::move(fault));
    }
    void setServerPreference(const PreferencePairs &pairs, IMarvoss::PreferencesSuccess success,
                             IMarvoss::PreferencesFault fault) override
    {
        m_inner->setServerPreference(pairs, std::move(success), std::move(fault));
    }
    void getUserPreferences(IMarvoss::PreferencesSuccess success, Fault fault) override
    {
        m_inner->getUserPreferences(std::move(success), std::move(fault));
    }
    // The category stands behind the callbacks, unlike the leading parameters elsewhere. No
    // default arguments are declared here, so a call through a ForwardingMarvoss or a derived type
    // has to name the category, whatever a call through IMarvoss may leave out.
    void getServerPreferences(IMarvoss::PreferencesSuccess success, Fault fault, const QString &category) override
    {
        m_inner->getServerPreferences(std::move(success), std::move(fault), category);
    }
    // Success gets the document alone, while the fault gets the user together with the errors. An
    // override that reports a failure needs to keep the user at hand for it.
    void getGalleryListing(const UserPtr &user, Document success, IMarvoss::UserFault fault) override
    {
        m_inner->getGalleryListing(user, std::move(success), std::move(fault));
    }
    void sendSharingEmail(const AlbumPtr &album, IMarvoss::AlbumDocument success, IMarvoss::AlbumFault fault) override
    {
        m_inner->sendSharingEmail(album, std::move(success), std::move(fault));
    }
    void getThemesListing(const QString &themesURI, const QString &locale, Callback<const QList<std::shared_ptr<AlbumTheme>> &> success, Fault fault) override { m_inner->getThemesListing(themesURI, locale, std::move(success), std::move(fault)); }
    void getTheme(const AlbumPtr &album, const QString &locale, Callback<const AlbumPtr &, const std::shared_ptr<AlbumTheme> &> success, Fault fault) override { m_inner->getTheme(album, locale, std::move(success), std::move(fault)); }
    void getContacts(const UserPtr &user, IMarvoss::ContactsListed success, IMarvoss::UserFault fault) override
    {
        m_inner->getContacts(user, std::move(success), std::move(fault));
    }
    void createContact(const UserPtr &user, const ContactPtr &contact, IMarvoss::ContactSuccess success,
                       IMarvoss::ContactFault fault) override
    {
        m_inner->createContact(user, contact, std::move(success), std::move(fault));
    }
    void createContacts(const UserPtr &user, const Contacts &contacts, IMarvoss::ContactsCreated success,
                        IMarvoss::ContactsFault fault) override
    {
        m_inner->createContacts(user, contacts, std::move(success), std::move(fault));
    }
    void editContact(const UserPtr &user, const ContactPtr &contact, const QString &previousEmail,
                     IMarvoss::ContactEdited success, IMarvoss::ContactEditFault fault) override
    {
        m_inner->editContact(user, contact, previousEmail, std::move(success), std::move(fault));
    }
    void deleteContact(const UserPtr &user, const ContactPtr &contact, IMarvoss::ContactSuccess success,
                       IMarvoss::ContactFault fault) override
    {
        m_inner->deleteContact(user, contact, std::move(success), std::move(fault));
    }
    // No copy of the release is kept here. Two forwarders around the same inner object therefore
    // work on one value, and what is set through the first can be read through the second.
    void setReleaseVersion(const QString &release) override { m_inner->setReleaseVersion(release); }
    // The value is read afresh on each call, so a release that the inner object changes or clears
    // by itself shows at once. The const applies to the pointer m_inner and not to the object
    // behind it.
    QString getReleaseVersion() const override { return m_inner->getReleaseVersion(); }
    void getServerNotifs(Document success, Fault fault) override { m_inner->getServerNotifs(std::move(success), std::move(fault)); }
    // Around a live implementation this passes the request on for real, as shutdown does. A test
    // double that just wants to note the request has to override the method and leave out the
    // forwarding.
    void restart(Done success, Fault fault) override { m_inner->restart(std::move(success), std::move(fault)); }
    void shutdown(Done success, Fault fault) override { m_inner->shutdown(std::move(success), std::move(fault)); }
    void checkSoftwareUpdates(Callback<const QString &, const QString &> success, Fault fault) override { m_inner->checkSoftwareUpdates(std::move(success), std::move(fault)); }
    void checkLocalSoftwareUpdates(Callback<const QString &, const QString &> success, Fault fault) override { m_inner->checkLocalSoftwareUpdates(std::move(success), std::move(fault)); }
    void downloadSoftwareUpdate(Done success, Fault fault) override { m_inner->downloadSoftwareUpdate(std::move(success), std::move(fault)); }
    void applySoftwareUpdate(const QString &fileName, Done success, Fault fault) override { m_inner->applySoftwareUpdate(fileName, std::move(success), std::move(fault)); }
    void cancelUpdateDownload(Callback<const QString &> success, Fault fault) override { m_inner->cancelUpdateDownload(std::move(success), std::move(fault)); }
    void cancelUpdate(Callback<const QString &> success, Fault fault) override { m_inner->cancelUpdate(std::move(success), std::move(fault)); }
    void checkUpdateDownloadProgress(Callback<const QString &> success, Fault fault) override { m_inner->checkUpdateDownloadProgress(std::move(success), std::move(fault)); }
    void checkUpdateApplyProgress(Callback<const QString &> success, Fault fault) override { m_inner->checkUpdateApplyProgress(std::move(success), std::move(fault)); }
    void deleteUpdate(const QString &fileName, Done success, Fault fault) override { m_inner->deleteUpdate(fileName, std::move(success), std::move(fault)); }
    void setUserPassword(const QString &userName, const QString &password, Done success, Fault fault) override { m_inner->setUserPassword(userName, password, std::move(success), std::move(fault)); }
    void getDiskspace(Document success, Fault fault) override { m_inner->getDiskspace(std::move(success), std::move(fault)); }
    void isStorageAvailable(const QString &storageClass, const UserPtr &user, Callback<const std::shared_ptr<StorageAvailabilityVO> &> success, Callback<const MarvossErrors &, const QString &> fault) override { m_inner->isStorageAvailable(storageClass, user, std::move(success), std::move(fault)); }
    void getStorageReport(const QString &storageClass, const UserPtr &user, Callback<const StorageReportPtr &> success, Fault fault) override { m_inner->getStorageReport(storageClass, user, std::move(success), std::move(fault)); }
    void executeBackupJob(const std::shared_ptr<BackupJobVO> &job, Document success, Callback<const std::shared_ptr<BackupJobVO> &, const MarvossErrors &> fault) override { m_inner->executeBackupJob(job, std::move(success), std::move(fault)); }
    void getAd(const QString &pageId, Callback<const std::shared_ptr<AdVO> &> success, Fault fault) override { m_inner->getAd(pageId, std::move(success), std::move(fault)); }
    void checkModuleUpdates(const QString &moduleName, Callback<double> success, Fault fault) override { m_inner->checkModuleUpdates(moduleName, std::move(success), std::move(fault)); }
    // The list holds shared pointers, so the caller, an override and the inner object look at the
    // same RPCVO objects. An override that changes one before forwarding changes it for the caller
    // as well.
    void executeBatchRPC(const QList<std::shared_ptr<RPCVO>> &calls, Callback<const QList<std::shared_ptr<RPCVO>> &> success, Fault fault) override { m_inner->executeBatchRPC(calls, std::move(success), std::move(fault)); }
    void getBackupDiskspace(Callback<const StorageReportPtr &> success, Fault fault) override { m_inner->getBackupDiskspace(std::move(success), std::move(fault)); }
    void getDiskSpaceWarnings(Callback<const QList<std::shared_ptr<StorageDeviceVO>> &> success, Fault fault) override { m_inner->getDiskSpaceWarnings(std::move(success), std::move(fault)); }
    void getDownloadURL(const Assets &assets, Callback<const Assets &, const QString &> success, Callback<const Assets &, const MarvossErrors &> fault) override { m_inner->getDownloadURL(assets, std::move(success), std::move(fault)); }

protected:
    // Protected so that an override can call the inner object directly, which has the same effect
    // as calling the ForwardingMarvoss version of the method. Shared ownership keeps the inner
    // object alive for as long as the forwarder exists, even when the test drops its own pointer.
    // This class sets it in the constructor and does not replace it later.
    std::shared_ptr<IMarvoss> m_inner;
};
