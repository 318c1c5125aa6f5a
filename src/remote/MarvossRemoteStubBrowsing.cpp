/*
 * Turns browsing reads, searches, playback positions and batched calls into HTTP requests. Where a
 * needed record or address is missing, the method reports through the fault callback and returns
 * without a request. Otherwise it builds a path, wraps the callbacks and the records to hand back
 * in a responder, and gives both to executeServiceCall, whose fourth and fifth arguments are the
 * body and the query. executeBatchRPC takes a second route: populateBatchRPC equips the due calls
 * with responders and addresses, and their elements travel together in one POST. The signed-in
 * user is read from the module shell at the time of the call and not kept here.
 */
#include "remote/MarvossRemoteStub.h"

#include "common/IModuleShell.h"
#include "model/AlbumVO.h"
#include "model/FolderVO.h"
#include "model/MultimediaAssetVO.h"
#include "model/RPCVO.h"
#include "model/UserVO.h"
#include "platform/EcmaScript.h"
#include "remote/ExecuteBatchRPCResponder.h"
#include "remote/GetActiveJobsResponder.h"
#include "remote/GetAlbumContentsResponder.h"
#include "remote/GetAssetDetailsResponder.h"
#include "remote/GetDirectoryAncestorsResponder.h"
#include "remote/GetDirectoryContentsResponder.h"
#include "remote/GetDirectoryLastModifiedResponder.h"
#include "remote/GetFileSystemLastModifiedResponder.h"
#include "remote/GetGalleryListingResponder.h"
#include "remote/GetMediaSourcesResponder.h"
#include "remote/MarvossResponder.h"
#include "remote/ResetMediaPlaybackSessionResponder.h"
#include "remote/SaveMediaPlaybackSessionResponder.h"
#include "remote/SearchResponder.h"
#include "remote/UnsentRequest.h"

#include <QLoggingCategory>
#include <QTimer>

#include <cmath>

// MarvossRemoteStub, browsing: folders, albums, search, details, playback positions and batch calls.

Q_DECLARE_LOGGING_CATEGORY(lcMarvossRemoteStub)

namespace {

// Yields a null string when nobody is signed in, so the log line that uses it needs no check of
// its own.
QString signedInUserName()
{
    const std::shared_ptr<UserVO> user = IModuleShell::instance()->user();
    return user ? user->username() : QString();
}

// A node handed to a batch call as a QVariant, whichever record type it was stored as.
IMarvoss::AssetPtr assetArgument(const QVariant &value)
{
    // QVariant::value gives a null pointer when the stored type does not convert to the one asked
    // for, and a shared_ptr to a derived record is a different type from a shared_ptr to AssetVO.
    // That is why the three types are tried in turn.
    if (auto asset = value.value<std::shared_ptr<AssetVO>>())
        return asset;
    if (auto folder = value.value<std::shared_ptr<FolderVO>>())
        return folder;
    if (auto album = value.value<std::shared_ptr<AlbumVO>>())
        return album;
    // Reached for an invalid QVariant, for some other type and for a stored null pointer alike;
    // populateBatchRPC takes it to mean that there is no request to build.
    return nullptr;
}

} // namespace

// Builds the paging query shared by getDirectoryContents and getAlbumContents. The length, both
// filters and the sort go out even when empty, while the offset, start href and audio flag appear
// only when they are set. With offset 0, no start href, length 50 and no audio details, the result
// is five pairs: offset 0, length 50, folder filter, media filter, sort.
ToolBox::QueryPairs MarvossRemoteStub::pageQuery(int offset, const QString &startHref, int length, bool folderFilter,
                                                 const QString &mediaFilter, const QString &sort, bool audioDetails)
{
    ToolBox::QueryPairs pairs;
    // Only -1 means that no offset was given. 0 is a real offset and is sent.
    if (offset != -1)
        pairs.append({MarvossRemoteStub::DIR_CONTENTS_OFFSET_PARAM, QString::number(offset)});
    if (!startHref.isEmpty())
        pairs.append({MarvossRemoteStub::DIR_CONTENTS_START_HREF, startHref});
    pairs.append({MarvossRemoteStub::DIR_CONTENTS_LENGTH_PARAM, QString::number(length)});
    pairs.append({MarvossRemoteStub::DIR_CONTENTS_FOLDER_FILTER_PARAM, trueFalse(folderFilter)});
    pairs.append({MarvossRemoteStub::DIR_CONTENTS_MEDIA_FILTER_PARAM, mediaFilter});
    pairs.append({MarvossRemoteStub::DIR_CONTENTS_SORT_FILTER_PARAM, sort});
    // The flag is left out rather than sent as false.
    if (audioDetails)
        pairs.append({MarvossRemoteStub::DIR_CONTENTS_INCLUDE_AUDIO_DETAILS_PARAM, QStringLiteral("true")});
    return pairs;
}

// The address depends on the signed-in user and not on an argument, so a missing user is the one
// case that stops the request here.
void MarvossRemoteStub::getMediaSources(Callback<const QList<std::shared_ptr<MediaSourceVO>> &> success, Fault fault)
{
    const QString path = buildGetMediaSourcesURI();
    // Tests for null, not for empty: buildGetMediaSourcesURI returns a null string exactly when
    // there is no user. The fault callback is moved away only on this returning branch, so it is
    // still intact for the responder below.
    if (path.isNull())
        return UnsentRequest::faultLast(u"getMediaSources", u"signed-in user", std::move(fault));
    const QString userName = signedInUserName();
    qCDebug(lcMarvossRemoteStub).noquote()
        << QStringLiteral("getMediaSources:") + userName + QStringLiteral(" sending request to server.");
    executeServiceCall(path, GET, std::make_shared<GetMediaSourcesResponder>(std::move(success), std::move(fault)));
    qCDebug(lcMarvossRemoteStub).noquote()
        << QStringLiteral("getMediaSources for") + userName + QStringLiteral(" waiting for response from server.");
}

void MarvossRemoteStub::getDirectoryListing(const QString &href, Document success, Fault fault)
{
    if (href.isEmpty())
        return UnsentRequest::faultLast(u"getDirectoryListing", u"href", std::move(fault));
    sending("getDirectoryListing");
    executeServiceCall(href + DIRECTORY_LISTING, GET,
                       std::make_shared<MarvossResponder<>>(std::move(success), std::move(fault)));
    waiting("getDirectoryListing");
}

// The start href, offset, length and media filter go to the responder as well as into the query,
// so that the callbacks can tell which page an answer belongs to. The early fault hands back the
// same values. The folder filter and the sort order go only into the query.
void MarvossRemoteStub::getDirectoryContents(const FolderPtr &folder, int offset, const QString &startHref, int length,
                                             bool folderFilter, const QString &mediaFilter, const QString &sort,
                                             FolderPageSuccess success, FolderPageFault fault, bool audioDetails)
{
    if (!folder || folder->href().isEmpty())
        return UnsentRequest::faultFirst(u"getDirectoryContents", u"folder", std::move(fault), folder, offset,
                                         startHref, length, mediaFilter);
    sending("getDirectoryContents");
    executeServiceCall(folder->href(), GET,
                       std::make_shared<GetDirectoryContentsResponder>(folder, offset, startHref, length, mediaFilter,
                                                                       std::move(success), std::move(fault)),
                       nullptr, pageQuery(offset, startHref, length, folderFilter, mediaFilter, sort, audioDetails));
    waiting("getDirectoryContents");
}

// The href goes along with the result and with the errors, so a caller with several lookups under
// way can tell them apart.
void MarvossRemoteStub::getDirectoryAncestors(const QString &href, Callback<const QString &, const AssetPtr &> success,
                                              Callback<const QString &, const MarvossErrors &> fault)
{
    if (href.isEmpty())
        return UnsentRequest::faultLast(u"getDirectoryAncestors", u"href", std::move(fault), href);
    sending("getDirectoryAncestors");
    executeServiceCall(href + ANCESTOR_LISTING, GET,
                       std::make_shared<GetDirectoryAncestorsResponder>(href, std::move(success), std::move(fault)));
    waiting("getDirectoryAncestors");
}

// Keywords are not checked here, so an empty string is sent like any other. The progress flag does
// not reach the server; it goes only to the responder.
void MarvossRemoteStub::search(const QString &keywords, bool showProgress, SearchSuccess success, SearchFault fault)
{
    sending("search");
    executeServiceCall(SEARCH_URI, GET,
                       std::make_shared<SearchResponder>(keywords, showProgress, std::move(success), std::move(fault)),
                       nullptr, {{SEARCH_KEYWORD_PARAM, keywords}});
    waiting("search");
}

// Asks the same address as getFileSystemLastModified would for this folder. The difference lies in
// the callbacks, which here carry the folder record itself.
void MarvossRemoteStub::getDirectoryLastModified(const FolderPtr &folder, Callback<const FolderPtr &, qint32> success,
                                                 Callback<const FolderPtr &, const MarvossErrors &> fault)
{
    if (!folder || folder->href().isEmpty())
        return UnsentRequest::faultLast(u"getDirectoryLastModified", u"folder", std::move(fault), folder);
    sending("getDirectoryLastModified");
    executeServiceCall(
        buildGetDirectoryLastModifiedURI(*folder), GET,
        std::make_shared<GetDirectoryLastModifiedResponder>(folder, std::move(success), std::move(fault)));
    waiting("getDirectoryLastModified");
}

// Accepts any kind of node, not only folders. Success reports a string and a time instead of the
// record, and the fault carries the errors alone, so a caller who needs the node on failure has to
// capture it.
void MarvossRemoteStub::getFileSystemLastModified(const AssetPtr &asset, Callback<const QString &, qint32> success,
                                                  Fault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultLast(u"getFileSystemLastModified", u"node", std::move(fault));
    sending("getFileSystemLastModified");
    executeServiceCall(buildGetDirectoryLastModifiedURI(*asset), GET,
                       std::make_shared<GetFileSystemLastModifiedResponder>(std::move(success), std::move(fault)));
    waiting("getFileSystemLastModified");
}

void MarvossRemoteStub::getAlbumList(const QString &uri, Document success, Fault fault)
{
    if (uri.isEmpty())
        return UnsentRequest::faultLast(u"getAlbumList", u"URI", std::move(fault));
    sending("getAlbumList");
    executeServiceCall(uri, GET, std::make_shared<MarvossResponder<>>(std::move(success), std::move(fault)));
    waiting("getAlbumList");
}

// Pages like getDirectoryContents, but the folder filter is fixed at false and still sent. The
// fault has no paging values: it gets only the errors.
void MarvossRemoteStub::getAlbumContents(const AlbumPtr &album, int offset, const QString &startHref, int length,
                                         const QString &mediaFilter, const QString &sort, AlbumPageSuccess success,
                                         Fault fault, bool audioDetails)
{
    if (!album || album->href().isEmpty())
        return UnsentRequest::faultLast(u"getAlbumContents", u"album", std::move(fault));
    sending("getAlbumContents");
    executeServiceCall(album->href(), GET,
                       std::make_shared<GetAlbumContentsResponder>(album, offset, startHref, length, mediaFilter,
                                                                   std::move(success), std::move(fault)),
                       nullptr, pageQuery(offset, startHref, length, false, mediaFilter, sort, audioDetails));
    waiting("getAlbumContents");
}

void MarvossRemoteStub::getAssetDetails(const AssetPtr &asset, Callback<const AssetPtr &> success,
                                        Callback<const AssetPtr &, const MarvossErrors &> fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultLast(u"getAssetDetails", u"node", std::move(fault), asset);
    sending("getAssetDetails");
    // A plain GET on the href of a folder or album is what getDirectoryContents and
    // getAlbumContents use to list children, so for these two the details need the DETAILS suffix.
    // Other nodes are read at their own href. The test looks at the runtime type, so a new
    // container type would have to be added here.
    const bool container = dynamic_cast<const FolderVO *>(asset.get()) || dynamic_cast<const AlbumVO *>(asset.get());
    executeServiceCall(container ? asset->href() + DETAILS : asset->href(), GET,
                       std::make_shared<GetAssetDetailsResponder>(asset, std::move(success), std::move(fault)));
    waiting("getAssetDetails");
}

// Stores the position in whole units, rounded down: 12.9 is sent as 12. The responder keeps the
// position as it was passed in, fraction included.
void MarvossRemoteStub::saveMediaPlaybackSession(const std::shared_ptr<MultimediaAssetVO> &asset, double position,
                                                 PositionSaved success, PositionFault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"saveMediaPlaybackSession", u"node", std::move(fault), asset, position);
    // Catches NaN and both infinities before floor and the conversion to text, which would
    // otherwise put a word instead of a number into the attribute.
    if (!std::isfinite(position)) {
        // Nothing the device could store: the caller hears of it as of any other failure.
        qCWarning(lcMarvossRemoteStub)
            << "saveMediaPlaybackSession with a position that is no number; no request was sent";
        // The zero timer puts the fault off until the event loop runs again, so the callback is
        // not entered while the caller is still inside this method. The lambda owns the asset and
        // the callback, as the arguments may be gone by then.
        QTimer::singleShot(0, [asset, position, fault = std::move(fault)] {
            if (fault)
                fault({MarvossError(QStringLiteral("The playback position is not a number."),
                                                   MarvossError::INVALID_PARAMETER)},
                       asset, position);
        });
        return;
    }
    sending("saveMediaPlaybackSession");
    XmlElement::Ptr body = element(u"file", {{u"savedPosition", EcmaScript::numberToString(std::floor(position))}});
    executeServiceCall(
        asset->href() + SAVED_POSITION, PUT,
        std::make_shared<SaveMediaPlaybackSessionResponder>(asset, position, std::move(success), std::move(fault)),
        body);
    waiting("saveMediaPlaybackSession");
}

// Uses the same address as saveMediaPlaybackSession, with DELETE in place of PUT and no body.
void MarvossRemoteStub::resetMediaPlaybackSession(const std::shared_ptr<MultimediaAssetVO> &asset, MediaSuccess success,
                                                  MediaFault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"resetMediaPlaybackSession", u"node", std::move(fault), asset);
    sending("resetMediaPlaybackSession");
    executeServiceCall(
        asset->href() + SAVED_POSITION, DELETE,
        std::make_shared<ResetMediaPlaybackSessionResponder>(asset, std::move(success), std::move(fault)));
    waiting("resetMediaPlaybackSession");
}

void MarvossRemoteStub::getGalleryListing(const UserPtr &user, Document success, UserFault fault)
{
    if (!user || user->uri().isEmpty())
        return UnsentRequest::faultLast(u"getGalleryListing", u"user", std::move(fault), user);
    sending("getGalleryListing");
    executeServiceCall(user->uri() + GALLERY, GET,
                       std::make_shared<GetGalleryListingResponder>(user, std::move(success), std::move(fault)));
    waiting("getGalleryListing");
}

// Works in two passes: the first picks the calls that are due, the second builds one element from
// them. Null entries in the list are passed over.
void MarvossRemoteStub::executeBatchRPC(const QList<std::shared_ptr<RPCVO>> &calls,
                                        Callback<const QList<std::shared_ptr<RPCVO>> &> success, Fault fault)
{
    sending("executeBatchRPC");
    // Every call counts its tick, due or not.
    QList<std::shared_ptr<RPCVO>> due;
    for (const std::shared_ptr<RPCVO> &call : calls) {
        // isDue has a side effect, so it must run exactly once for a call in a batch. Stopping the
        // loop early or asking again later would upset the count.
        if (call && call->isDue())
            due.append(call);
    }
    // With nothing due, no request goes out and neither callback is called. Callers must not wait
    // for an answer to each batch.
    if (due.isEmpty())
        return;
    XmlElement::Ptr requests = XmlElement::create(u"requests");
    for (const std::shared_ptr<RPCVO> &call : std::as_const(due)) {
        // Has to come before the element is copied, since the copy would not show anything set on
        // the call afterwards.
        populateBatchRPC(*call);
        // A copy: the call keeps its own element for the next batch.
        requests->appendChild(call->getXML()->deepCopy());
    }
    executeServiceCall(BATCH_OPERATION_URI, POST,
                       std::make_shared<ExecuteBatchRPCResponder>(calls, std::move(success), std::move(fault)),
                       requests);
    waiting("executeBatchRPC");
}

QString MarvossRemoteStub::buildGetDirectoryLastModifiedURI(const AssetVO &asset)
{
    return asset.href() + LAST_MODIFIED;
}

// A null string stands for "no user" and is tested with isNull by both callers. The user name goes
// through encodePathSegment because it becomes a single segment of the path.
QString MarvossRemoteStub::buildGetMediaSourcesURI()
{
    const std::shared_ptr<UserVO> user = IModuleShell::instance()->user();
    if (!user)
        return QString();
    return USERS_URI + u'/' + encodePathSegment(user->username()) + MEDIA_SOURCES;
}

// No separator is added between the base and the user id, unlike in buildGetMediaSourcesURI, so
// JOBS_BASE_URI has to bring its own.
QString MarvossRemoteStub::buildGetActiveJobsURI(const QString &userId, bool forBatch)
{
    const QString path = JOBS_BASE_URI + encodePathSegment(userId);
    if (!forBatch)
        return path;
    // A batched call is described by an href and a method, with no separate query list, so the
    // filter has to be part of the address.
    return ToolBox::buildURL(path, {{GET_JOBS_FILTER_PARAM, GET_ACTIVE_JOBS_FILTER}});
}

// Chooses responder and address by the call's target name and stores them in the call. The typed
// results are repacked as a list of QVariants, since that is what the call's own success listener
// takes.
void MarvossRemoteStub::populateBatchRPC(RPCVO &call)
{
    const QString target = call.target();
    // value(0) gives an invalid QVariant when there are no arguments, where at(0) would need a
    // check first.
    const QVariant first = call.args().value(0);
    const RPCVO::SuccessListener success = call.successListener();
    const RPCVO::FaultListener fault = call.faultListener();
    std::shared_ptr<MarvossResponderBase> responder;
    QString href;

    if (target == RPC_GET_DIRECTORY_LAST_MODIFIED) {
        // The cast narrows the node to a folder; an album or a plain asset gives null here and
        // leaves the call without a responder.
        if (const auto folder = std::dynamic_pointer_cast<FolderVO>(assetArgument(first))) {
            responder = std::make_shared<GetDirectoryLastModifiedResponder>(
                folder,
                [success](const FolderPtr &f, qint32 time) {
                    // The wrapper is callable even when the call has no listener, so the check has
                    // to be made inside it. The order in the list, folder and then time, is what
                    // the listener relies on.
                    if (success)
                        success({QVariant::fromValue(f), time});
                },
                [fault](const FolderPtr &, const MarvossErrors &errors) {
                    // The batch fault listener takes only the errors, so the folder is dropped.
                    // The other branches can pass the listener on directly because their
                    // responders expect just that form.
                    if (fault)
                        fault(errors);
                });
            href = buildGetDirectoryLastModifiedURI(*folder);
        }
    } else if (target == RPC_GET_FILE_SYSTEM_LAST_MODIFIED) {
        if (const AssetPtr asset = assetArgument(first)) {
            responder = std::make_shared<GetFileSystemLastModifiedResponder>(
                [success](const QString &h, qint32 time) {
                    if (success)
                        success({h, time});
                },
                fault);
            href = buildGetDirectoryLastModifiedURI(*asset);
        }
    } else if (target == RPC_GET_ACTIVE_JOBS) {
        const QString userId = first.toString();
        responder = std::make_shared<GetActiveJobsResponder>(
            userId,
            [success](const QList<JobPtr> &jobs) {
                if (success)
                    success({QVariant::fromValue(jobs)});
            },
            fault);
        href = buildGetActiveJobsURI(userId, true);
    } else if (target == RPC_GET_MEDIA_SOURCES) {
        href = buildGetMediaSourcesURI();
        if (!href.isNull()) {
            responder = std::make_shared<GetMediaSourcesResponder>(
                [success](const MediaSourceList &sources) {
                    if (success)
                        success({QVariant::fromValue(sources)});
                },
                fault);
        }
    } else {
        qCWarning(lcMarvossRemoteStub).noquote() << "batch call for" << target << "has no request";
    }

    // Runs for all branches, also when no responder was made. A call used again in a later batch
    // therefore does not keep the responder or href of an earlier one.
    call.setResponder(std::move(responder));
    call.setHref(href);
    // The targets handled here are all reads, whatever the verb of the batch request around them.
    call.setMethod(GET);
}
