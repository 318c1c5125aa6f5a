/*
 * Sends the requests that change folders, assets, albums, tags and contacts, along with the reads
 * of tags, contacts and download addresses that go with them. Methods that need a record's address
 * check it first and report through UnsentRequest if it is missing, so that no request goes out.
 * The rest follows one path: address, verb, a responder holding the callbacks and the records to
 * give back, and a body built by element, by RequestBodies or from the record's own XML. Nothing
 * is changed in the local records here; what happens after the answer is up to the responders and
 * callbacks.
 */
#include "remote/MarvossRemoteStub.h"

#include "model/AlbumVO.h"
#include "model/ContactVO.h"
#include "model/FolderVO.h"
#include "model/UserVO.h"
#include "remote/AddAssetsToAlbumResponder.h"
#include "remote/CopyAssetsResponder.h"
#include "remote/CreateAlbumResponder.h"
#include "remote/CreateContactResponder.h"
#include "remote/CreateContactsResponder.h"
#include "remote/CreateDirectoryResponder.h"
#include "remote/DeleteAssetResponder.h"
#include "remote/DeleteContactResponder.h"
#include "remote/DeleteMultipleAssetsResponder.h"
#include "remote/EditContactResponder.h"
#include "remote/GetContactsResponder.h"
#include "remote/GetDownloadURLResponder.h"
#include "remote/GetTagsResponder.h"
#include "remote/MoveAssetsResponder.h"
#include "remote/OrderAlbumResponder.h"
#include "remote/RenameAssetResponder.h"
#include "remote/RequestBodies.h"
#include "remote/SendSharingEmailResponder.h"
#include "remote/SetDetailsResponder.h"
#include "remote/SetDirectoryDMASharingResponder.h"
#include "remote/SetImageRotateLeftResponder.h"
#include "remote/SetImageRotateRightResponder.h"
#include "remote/SetTagsResponder.h"
#include "remote/UnsentRequest.h"
#include "remote/UpdateAlbumCoverResponder.h"

#include <QLoggingCategory>

// MarvossRemoteStub, editing and sharing: folders, assets, albums, tags, contacts and downloads.

Q_DECLARE_LOGGING_CATEGORY(lcMarvossRemoteStub)

void MarvossRemoteStub::createDirectory(const FolderPtr &parent, const QString &name, FolderCreated success,
                                        Fault fault)
{
    // faultLast and faultFirst differ in where the errors stand among the callback's arguments.
    // The choice has to match the type of the fault: here the errors are the only argument, so
    // faultLast is used with nothing before them.
    if (!parent || parent->href().isEmpty())
        return UnsentRequest::faultLast(u"createDirectory", u"parent folder", std::move(fault));
    sending("createDirectory");
    XmlElement::Ptr body = parseTemplate(CREATE_DIRECTORY_XML_REQUEST);
    // The name is set on the parsed element instead of being pasted into the template text, so a
    // name with a quote or an ampersand cannot break the markup before it is parsed.
    body->setAttribute(u"name", name);
    executeServiceCall(parent->href(), POST,
                       std::make_shared<CreateDirectoryResponder>(parent, name, std::move(success), std::move(fault)),
                       body);
    waiting("createDirectory");
}

// The new name travels only in the body. The responder gets the old record, and success passes on
// two records, so the caller can swap one for the other.
void MarvossRemoteStub::renameAsset(const AssetPtr &asset, const QString &newName,
                                    Callback<const AssetPtr &, const AssetPtr &> success, Fault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultLast(u"renameAsset", u"node", std::move(fault));
    sending("renameAsset");
    executeServiceCall(asset->href() + NAME, PUT,
                       std::make_shared<RenameAssetResponder>(asset, std::move(success), std::move(fault)),
                       element(u"file", {{u"name", newName}}));
    waiting("renameAsset");
}

// The cover is sent as a reference, by its href, not as a copy of the image. The cover has to be
// non-null because its href is read when the body is built.
void MarvossRemoteStub::updateAlbumCover(const AlbumPtr &album, const AssetPtr &cover,
                                         Callback<const AlbumPtr &> success, Fault fault)
{
    if (!album || album->href().isEmpty() || !cover)
        return UnsentRequest::faultLast(u"updateAlbumCover", u"album or cover", std::move(fault));
    sending("updateAlbumCover");
    executeServiceCall(album->href() + QStringLiteral("/cover"), PUT,
                       std::make_shared<UpdateAlbumCoverResponder>(album, std::move(success), std::move(fault)),
                       element(u"file", {{u"href", cover->href()}}));
    waiting("updateAlbumCover");
}

// PUT goes to the folder's own address, as it does in setAssetDetails. The body names just the one
// attribute to change, so the other folder data need not be sent.
void MarvossRemoteStub::setDirectoryDMASharing(const FolderPtr &folder, bool share,
                                               Callback<const FolderPtr &, const AssetPtr &> success, Fault fault)
{
    if (!folder || folder->href().isEmpty())
        return UnsentRequest::faultLast(u"setDirectoryDMASharing", u"folder", std::move(fault));
    sending("setDirectoryDMASharing");
    executeServiceCall(folder->href(), PUT,
                       std::make_shared<SetDirectoryDMASharingResponder>(folder, std::move(success), std::move(fault)),
                       element(u"file", {{u"sharingWithDMA", trueFalse(share)}}));
    waiting("setDirectoryDMASharing");
}

void MarvossRemoteStub::deleteMediaAsset(const AssetPtr &asset, Callback<const AssetPtr &> success, Fault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultLast(u"deleteMediaAsset", u"node", std::move(fault));
    sending("deleteMediaAsset");
    executeServiceCall(asset->href(), DELETE,
                       std::make_shared<DeleteAssetResponder>(asset, std::move(success), std::move(fault)));
    waiting("deleteMediaAsset");
}

// Unlike deleteMediaAsset, this is a POST with the list in the body, so one request covers all the
// assets. The path is worked out from the list itself, and the list is not checked here before it
// is passed to RequestBodies.
void MarvossRemoteStub::deleteMultipleMediaAssets(const Assets &assets, Callback<const Assets &> success, Fault fault)
{
    sending("deleteMultipleMediaAssets");
    executeServiceCall(RequestBodies::trashPath(assets), POST,
                       std::make_shared<DeleteMultipleAssetsResponder>(assets, std::move(success), std::move(fault)),
                       RequestBodies::files(assets, true));
    waiting("deleteMultipleMediaAssets");
}

// The album is a new record without an address of its own, so the request goes to the user's
// albums address and only that is tested for being empty. The fault returns the album, so the
// caller can tell which creation failed.
void MarvossRemoteStub::createAlbum(const UserPtr &user, const AlbumPtr &album,
                                    Callback<const AlbumPtr &, const AlbumPtr &> success,
                                    Callback<const AlbumPtr &, const MarvossErrors &> fault)
{
    if (!user || user->albumsURI().isEmpty() || !album)
        return UnsentRequest::faultLast(u"createAlbum", u"user or album", std::move(fault), album);
    sending("createAlbum");
    executeServiceCall(user->albumsURI(), POST,
                       std::make_shared<CreateAlbumResponder>(album, std::move(success), std::move(fault)),
                       album->getXML());
    waiting("createAlbum");
}

// Posts to the same address as createDirectory does for its parent folder. Only the body tells the
// two apart: a list of files here, the directory template there.
void MarvossRemoteStub::copyAssets(const FolderPtr &target, const Assets &assets, AssetsCopied success, Fault fault)
{
    if (!target || target->href().isEmpty())
        return UnsentRequest::faultLast(u"copyAssets", u"target folder", std::move(fault));
    qCDebug(lcMarvossRemoteStub) << "copyAssets sending request(s) to server.";
    executeServiceCall(target->href(), POST,
                       std::make_shared<CopyAssetsResponder>(target, assets, std::move(success), std::move(fault)),
                       RequestBodies::files(assets, true));
    qCDebug(lcMarvossRemoteStub) << "copyAssets waiting for response(s) from server.";
}

// The source folder is not part of the request and is not tested; it only goes to the responder.
// The target's address gets a suffix that copyAssets does not use, and that suffix is what makes
// this a move, since the body is built the same way.
void MarvossRemoteStub::moveAssets(const FolderPtr &source, const FolderPtr &target, const Assets &assets,
                                   AssetsMoved success, Fault fault)
{
    if (!target || target->href().isEmpty())
        return UnsentRequest::faultLast(u"moveAssets", u"target folder", std::move(fault));
    qCDebug(lcMarvossRemoteStub) << "moveAssets sending request(s) to server.";
    executeServiceCall(target->href()
                       + QStringLiteral("/movelist"), POST,
                                        std::make_shared<MoveAssetsResponder>(source, target, assets,
                                                                              std::move(success), std::move(fault)),
                                        RequestBodies::files(assets, true));
    qCDebug(lcMarvossRemoteStub) << "moveAssets waiting for response(s) from server.";
}

// One call can lead to several requests, each with its own responder, so the callbacks may run
// more than once. Two folders and three photos make three requests: one for each folder and one
// for the photos. The callbacks are copied into the responders, not moved, because a later round
// of the loop needs them again. If there is no body to send, there is no request and no callback.
void MarvossRemoteStub::addAssetsToAlbum(const AlbumPtr &album, const Assets &assets,
                                         Callback<const AlbumPtr &, const XmlElement::Ptr &> success, Fault fault)
{
    if (!album || album->href().isEmpty())
        return UnsentRequest::faultLast(u"addAssetsToAlbum", u"album", std::move(fault));
    qCDebug(lcMarvossRemoteStub) << "addAssetToAlbum sending request to server.";
    // Each folder goes in a request of its own, the other assets together in one more.
    for (const XmlElement::Ptr &body : RequestBodies::albumAdditions(assets))
        executeServiceCall(album->href(), POST, std::make_shared<AddAssetsToAlbumResponder>(album, success, fault),
                           body);
    qCDebug(lcMarvossRemoteStub) << "addAssetTo waiting for response from server.";
}

// The body is built before anything else because building it is part of the check: without a child
// to anchor the order to, there is nothing to send.
void MarvossRemoteStub::orderAlbum(const AlbumPtr &album, const Assets &assets, qint32 index, AlbumOrdered success,
                                   AlbumOrderFault fault)
{
    // The condition guards the dereference of album, so a null album or one without an address
    // ends up as a null body, and one test below covers all the cases.
    const XmlElement::Ptr body =
        album && !album->href().isEmpty() ? RequestBodies::albumOrder(*album, assets, index) : nullptr;
    if (!body)
        return UnsentRequest::faultFirst(u"orderAlbum", u"album child to anchor the order to", std::move(fault), album,
                                         assets, index);
    sending("orderAlbum");
    executeServiceCall(
        album->href() + ORDER, POST,
        std::make_shared<OrderAlbumResponder>(album, assets, index, std::move(success), std::move(fault)), body);
    waiting("orderAlbum");
}

// The element is sent without its children, so saving the details of a folder or album does not
// send its whole contents back.
void MarvossRemoteStub::setAssetDetails(const AssetPtr &asset, AssetDocument success, AssetFault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"setAssetDetails", u"node", std::move(fault), asset);
    sending("setAssetDetails");
    executeServiceCall(asset->href(), PUT,
                       std::make_shared<SetDetailsResponder>(asset, std::move(success), std::move(fault)),
                       RequestBodies::withoutChildren(asset));
    waiting("setAssetDetails");
}

// Reads the asset at its own address, without the "/tags" suffix that setAssetDetailsTags writes
// to. Picking the tags out of the answer is left to the responder.
void MarvossRemoteStub::getAssetDetailsTags(const AssetPtr &asset, Document success, Fault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultLast(u"getAssetDetailsTags", u"node", std::move(fault));
    executeServiceCall(asset->href(), GET, std::make_shared<GetTagsResponder>(std::move(success), std::move(fault)));
}

void MarvossRemoteStub::setAssetDetailsTags(const AssetPtr &asset, AssetDocument success, AssetFault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"setAssetDetailsTags", u"node", std::move(fault), asset);
    // A copy: the tags stay in the node's element. Without tags the request has no body.
    const XmlElement::Ptr xml = asset->getXML();
    // A node without an element and one without a tags child are treated alike and give a null
    // body. A tags element that is present but empty is still sent, so the two cases differ on the
    // wire.
    const XmlElement::Ptr tags = xml ? xml->firstChild(u"tags") : nullptr;
    executeServiceCall(asset->href() + QStringLiteral("/tags"), PUT,
                       std::make_shared<SetTagsResponder>(asset, std::move(success), std::move(fault)),
                       tags ? tags->deepCopy() : nullptr);
}

// A quarter turn to the left is sent as 270 degrees, that is 360 - 90, counted in the same
// direction as the 90 in setImageRotateRight. The value is fixed and does not depend on how the
// photo is turned now.
void MarvossRemoteStub::setImageRotateLeft(const AssetPtr &asset, AssetDocument success, AssetFault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"setImageRotateLeft", u"photo", std::move(fault), asset);
    executeServiceCall(asset->href(), PUT,
                       std::make_shared<SetImageRotateLeftResponder>(asset, std::move(success), std::move(fault)),
                       element(u"file", {{u"href", asset->href()}, {u"rotation", QStringLiteral("270")}}));
}

// The mirror of setImageRotateLeft: the same address, verb and body form, with only the angle and
// the responder type different. A change to the request in one of them most likely belongs in the
// other as well.
void MarvossRemoteStub::setImageRotateRight(const AssetPtr &asset, AssetDocument success, AssetFault fault)
{
    if (!asset || asset->href().isEmpty())
        return UnsentRequest::faultFirst(u"setImageRotateRight", u"photo", std::move(fault), asset);
    executeServiceCall(asset->href(), PUT,
                       std::make_shared<SetImageRotateRightResponder>(asset, std::move(success), std::move(fault)),
                       element(u"file", {{u"href", asset->href()}, {u"rotation", QStringLiteral("90")}}));
}

// The body is a bare email element. It carries no recipients or text, so the album in the path is
// all that the request says.
void MarvossRemoteStub::sendSharingEmail(const AlbumPtr &album, AlbumDocument success, AlbumFault fault)
{
    if (!album || album->href().isEmpty())
        return UnsentRequest::faultFirst(u"sendSharingEmail", u"album", std::move(fault), album);
    sending("sendSharingEmail");
    executeServiceCall(album->href() + EMAIL, POST,
                       std::make_shared<SendSharingEmailResponder>(album, std::move(success), std::move(fault)),
                       XmlElement::create(u"email"));
    waiting("sendSharingEmail");
}

// Contacts have an address of their own in the user record, so a user can be present and still
// fail this check. Success and fault both work with the user, which is why it goes to the
// responder.
void MarvossRemoteStub::getContacts(const UserPtr &user, ContactsListed success, UserFault fault)
{
    if (!user || user->contactsURI().isEmpty())
        return UnsentRequest::faultLast(u"getContacts", u"user contacts URI", std::move(fault), user);
    sending("getContacts");
    executeServiceCall(user->contactsURI(), GET,
                       std::make_shared<GetContactsResponder>(user, std::move(success), std::move(fault)));
    waiting("getContacts");
}

// Sends the contact's own XML as the body, without the contacts element that createContacts puts
// around its list.
void MarvossRemoteStub::createContact(const UserPtr &user, const ContactPtr &contact, ContactSuccess success,
                                      ContactFault fault)
{
    if (!user || user->contactsURI().isEmpty() || !contact)
        return UnsentRequest::faultLast(u"createContact", u"user contacts URI or contact", std::move(fault), user,
                                        contact);
    sending("createContact");
    executeServiceCall(user->contactsURI(), POST,
                       std::make_shared<CreateContactResponder>(user, contact, std::move(success), std::move(fault)),
                       contact->getXML());
    waiting("createContact");
}

// Puts all contacts into one request. An empty list is not stopped here and goes out as an empty
// contacts element.
void MarvossRemoteStub::createContacts(const UserPtr &user, const Contacts &contacts, ContactsCreated success,
                                       ContactsFault fault)
{
    if (!user || user->contactsURI().isEmpty())
        return UnsentRequest::faultLast(u"createContacts", u"user contacts URI", std::move(fault), user, contacts);
    sending("createContacts");
    XmlElement::Ptr body = XmlElement::create(u"contacts");
    for (const ContactPtr &contact : contacts) {
        // Null entries are left out of the body, but the responder still gets the list as it was
        // passed in. The positions in the two can therefore differ: a list of a contact, null and
        // another contact gives two children.
        if (contact)
            body->appendChild(contact->getXML());
    }
    executeServiceCall(user->contactsURI(), POST,
                       std::make_shared<CreateContactsResponder>(user, contacts, std::move(success), std::move(fault)),
                       body);
    waiting("createContacts");
}

// The path is made from the address the server still knows, the body from the contact as it is
// now. When a contact changes from an old address to a new one, the old one finds the entry and
// the new one replaces it. For that reason the previous address must be kept before the record is
// edited, and must not be empty.
void MarvossRemoteStub::editContact(const UserPtr &user, const ContactPtr &contact, const QString &previousEmail,
                                    ContactEdited success, ContactEditFault fault)
{
    if (!user || user->contactsURI().isEmpty() || !contact || previousEmail.isEmpty())
        return UnsentRequest::faultLast(u"editContact", u"user contacts URI, contact or previous address",
                                        std::move(fault), user, contact, previousEmail);
    sending("editContact");
    executeServiceCall(
        user->contactsURI() + u'/' + encodePathSegment(previousEmail), PUT,
        std::make_shared<EditContactResponder>(user, contact, previousEmail, std::move(success), std::move(fault)),
        contact->getXML());
    waiting("editContact");
}

// Works on the contact's own URI, so the user is not needed for the request and is not tested; it
// only goes back to the caller with the result.
void MarvossRemoteStub::deleteContact(const UserPtr &user, const ContactPtr &contact, ContactSuccess success,
                                      ContactFault fault)
{
    if (!contact || contact->contactURI().isEmpty())
        return UnsentRequest::faultLast(u"deleteContact", u"contact URI", std::move(fault), user, contact);
    sending("deleteContact");
    // DELETE has no body here, so the force option goes into the query. The nullptr holds the
    // place of the body.
    executeServiceCall(contact->contactURI(), DELETE,
                       std::make_shared<DeleteContactResponder>(user, contact, std::move(success), std::move(fault)),
                       nullptr, {{QStringLiteral("force"), QStringLiteral("1")}});
    waiting("deleteContact");
}

// The path is computed once and used twice, for the request and for the responder, so both work
// from the same string. The second argument of files is false here, while deleting, copying and
// moving pass true; the body form differs, so the calls are not interchangeable.
void MarvossRemoteStub::getDownloadURL(const Assets &assets, Callback<const Assets &, const QString &> success,
                                       Callback<const Assets &, const MarvossErrors &> fault)
{
    const QString path = RequestBodies::downloadPath(assets);
    qCDebug(lcMarvossRemoteStub) << "getDownloadToken sending request to server.";
    executeServiceCall(path, POST,
                       std::make_shared<GetDownloadURLResponder>(assets, path, std::move(success), std::move(fault)),
                       RequestBodies::files(assets, false));
    qCDebug(lcMarvossRemoteStub) << "getDownloadToken waiting for response from server.";
}

XmlElement::Ptr MarvossRemoteStub::CDATA(const QString &name, const QString &content)
{
    XmlElement::Ptr e = XmlElement::create(name);
    e->setText(content, true);
    return e;
}

// The parser works on bytes, hence the conversion to UTF-8. A fresh element comes back for each
// call, so createDirectory can set the name on it without changing the shared template text.
XmlElement::Ptr MarvossRemoteStub::parseTemplate(const QString &text)
{
    return XmlElement::parse(text.toUtf8());
}
