/*
 * Answers the administrative requests of a fake device: library changes, albums, contacts, jobs,
 * preferences, themes, updates and backup. The constructor seeds the state and registers the
 * handlers, lambdas that take the captures of their path pattern, parse the XML body where they
 * need it, read or change the state and reply with an element or a numbered error. Files and
 * albums live in the device's library and are changed in place; the rest sits in this object's own
 * lists and maps. State lasts across requests, so their order matters.
 */
#include "fakes/FakeAdminRoutes.h"

#include <QUrl>

namespace {

const QString API = FakeDevice::API;
// A node of the library: any files/albums path but the playback-position suffix, which the
// device's own routes answer.
const QString NODE = QStringLiteral("(/api/2\\.0/rest/(?:files|albums)/(?!.*/savedPosition$).+)");

// Turns a captured path segment back into text, reading the percent codes as UTF-8. A plus sign
// stays a plus sign, since this is not form decoding.
QString decode(const QString &segment)
{
    return QUrl::fromPercentEncoding(segment.toLatin1());
}

// The listed characters stay as they are, so the @ of an e-mail address is kept. A slash becomes
// %2F, so the result still fits one [^/]+ segment of the route patterns. decode reverses it: "a b"
// becomes a%20b and comes back.
QString encode(const QString &segment)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(segment, QByteArrayLiteral("!$&'()*+,;=:@")));
}

// Builds an element with its attributes in one expression. Empty values are passed on too, as
// backupElement does for the backup date of a folder.
XmlElement::Ptr make(QStringView name, std::initializer_list<std::pair<QStringView, QString>> attributes)
{
    XmlElement::Ptr e = XmlElement::create(name);
    for (const auto &[k, v] : attributes)
        e->setAttribute(k, v);
    return e;
}

// The handlers take a null result as an unreadable body and have to test for it before they touch
// the element.
XmlElement::Ptr parse(const FakeHttpRequest &request)
{
    return XmlElement::parse(request.body);
}

FakeHttpResponse cannotParse()
{
    return FakeDevice::errorReply(3, QStringLiteral("Cannot parse XML"));
}

// Shared answer for an unknown href or id. It also covers a node of the wrong kind, such as a
// plain folder that is asked for its cover.
FakeHttpResponse noResource()
{
    return FakeDevice::errorReply(18, QStringLiteral("Could not retrieve resource"));
}

// Progress 1, 2 and 3 count as running. Any other value is finished, including the 4 that a cancel
// sets. This split decides which job list shows a job and whether it may be cancelled or cleared.
bool isActive(const QString &progress)
{
    return progress == u"1" || progress == u"2" || progress == u"3";
}

} // namespace

// The handlers capture this object and a reference to the device's library, so it has to live as
// long as the device may call them; making the device its parent ties the two together.
FakeAdminRoutes::FakeAdminRoutes(FakeDevice *device) : QObject(device), m_device(device)
{
    m_serverPreferences = {{QStringLiteral("marvoss_name"), QStringLiteral("demobox"), QStringLiteral("string"), QStringLiteral("general")},
                           {QStringLiteral("workgroup"), QStringLiteral("HOME"), QStringLiteral("string"), QStringLiteral("network")},
                           {QStringLiteral("dhcp"), QStringLiteral("true"), QStringLiteral("bool"), QStringLiteral("network")}};
    // The pair holds whether the storage class is usable and its error code, where 0 means that no
    // error is reported.
    m_availability.insert(QStringLiteral("online"), {true, 0});
    m_availability.insert(QStringLiteral("usb"), {false, 0});

    auto node = [](const QString &href, const QString &name, bool folder, const QString &online = {}) {
        BackupNode n;
        n.href = href;
        n.name = name;
        n.folder = folder;
        n.scheduledOnline = online;
        return n;
    };
    BackupNode root = node(BACKUP_ROOT, QStringLiteral("My Library"), true);
    BackupNode photos = node(BACKUP_ROOT + QStringLiteral("/photos"), QStringLiteral("Photos"), true);
    const BackupNode beach = node(photos.href + QStringLiteral("/beach.jpg"), QStringLiteral("beach.jpg"), false, QStringLiteral("0"));
    const BackupNode notes = node(BACKUP_ROOT + QStringLiteral("/notes.txt"), QStringLiteral("notes.txt"), false);
    // Children are linked by href, not by pointer, and have to be set before the loop below. The
    // loop stores copies in m_backup, so a later change to these locals would not reach the map.
    photos.children = {beach.href};
    root.children = {photos.href, notes.href};
    for (const BackupNode &n : {root, photos, beach, notes})
        m_backup.insert(n.href, n);

    installFileRoutes();
    installAlbumRoutes();
    installContactRoutes();
    installJobRoutes();
    installPreferenceRoutes();
    installThemeAndAdRoutes();
    installUpdateRoutes();
    installBackupRoutes();
}

// --- files and folders ---------------------------------------------------------------------

void FakeAdminRoutes::detach(const QString &href)
{
    // Only the links go: the href leaves its folder and the albums, while the asset stays in the
    // library and can still be found by its href.
    FakeLibrary &lib = m_device->library();
    FakeAsset *asset = lib.find(href);
    if (!asset)
        return;
    if (FakeAsset *parent = lib.find(asset->parentHref))
        parent->children.removeAll(href);
    // albums() hands out const pointers here, so each album is looked up again by href to get one
    // that may be changed.
    for (const FakeAsset *album : lib.albums())
        lib.find(album->href)->children.removeAll(href);
}

FakeHttpResponse FakeAdminRoutes::createOrCopy(const QString &href, const XmlElement::Ptr &body)
{
    FakeLibrary &lib = m_device->library();
    FakeAsset *target = lib.find(href);
    if (!target)
        return noResource();
    // Albums have the type folder as well, so they must be taken out before the type check below.
    // For a real folder the body then decides: a single file element creates a subfolder, any
    // other root is read as a list of nodes to copy.
    if (target->album)
        return addToAlbum(*target, body);
    if (target->type != u"folder")
        return FakeDevice::errorReply(5, QStringLiteral("Not a folder"));
    if (body->hasName(u"file")) {
        const QString name = body->attribute(u"name");
        if (name.isEmpty() || name.contains(u'/'))
            return FakeDevice::errorReply(1, QStringLiteral("Illegal file name"));
        // Names have to be unique within this folder only, and the comparison respects case.
        for (const QString &c : std::as_const(target->children)) {
            if (const FakeAsset *child = lib.find(c); child && child->name == name)
                return FakeDevice::errorReply(2, QStringLiteral("File already exists"));
        }
        FakeAsset folder;
        folder.name = name;
        folder.type = QStringLiteral("folder");
        return FakeDevice::reply(lib.element(lib.add(href, folder)));
    }
    // A copy of each listed node into the folder.
    XmlElement::Ptr copies = XmlElement::create(u"files");
    // Entries are handled in turn. When the second of three is unknown the reply is an error, but
    // the first copy is already in the folder.
    for (const XmlElement::Ptr &file : body->childrenNamed(u"file")) {
        const FakeAsset *source = lib.find(file->attribute(u"href"));
        if (!source)
            return noResource();
        if (source->href == href)
            return FakeDevice::errorReply(23, QStringLiteral("Cannot copy a folder into itself"));
        // Starts from all fields of the source, then resets those that must not carry over.
        // Clearing the children makes the copy shallow: a copied folder arrives without its
        // contents.
        FakeAsset copy = *source;
        copy.href.clear();
        copy.children.clear();
        copy.mediaSourceId.clear();
        copy.mtime = 0;
        copies->appendChild(lib.element(lib.add(href, copy)));
    }
    return FakeDevice::reply(copies);
}

FakeHttpResponse FakeAdminRoutes::changeNode(FakeAsset &asset, const XmlElement::Ptr &body)
{
    // Sharing and rotation are kept in this object's maps by href, not in the asset, which is why
    // they are added to the reply by hand further down.
    if (body->hasAttribute(u"sharingWithDMA")) {
        if (asset.type != u"folder")
            return FakeDevice::errorReply(5, QStringLiteral("Only folders are shared"));
        m_sharing.insert(asset.href, body->attribute(u"sharingWithDMA"));
    }
    if (body->hasAttribute(u"rotation")) {
        if (asset.type != u"image")
            return FakeDevice::errorReply(5, QStringLiteral("Only photos turn"));
        // The given angle is added to the stored one, and an href without an entry starts at 0.
        // With 270 stored, 180 more makes 450 % 360 = 90. The remainder keeps its sign, so -90
        // from 0 is stored as -90.
        const int turned = (m_rotation.value(asset.href).toInt() + body->attribute(u"rotation").toInt()) % 360;
        m_rotation.insert(asset.href, QString::number(turned));
    }
    // An empty or missing name leaves the old one in place.
    if (!body->attribute(u"name").isEmpty())
        asset.name = body->attribute(u"name");
    XmlElement::Ptr reply = m_device->library().element(asset);
    if (m_sharing.contains(asset.href))
        reply->setAttribute(u"sharingWithDMA", m_sharing.value(asset.href));
    if (m_rotation.contains(asset.href))
        reply->setAttribute(u"rotation", m_rotation.value(asset.href));
    // The caption is echoed from the request and not stored, so the next reply lacks it unless it
    // is sent again.
    if (!body->attribute(u"caption").isEmpty())
        reply->setAttribute(u"caption", body->attribute(u"caption"));
    return FakeDevice::reply(reply);
}

void FakeAdminRoutes::installFileRoutes()
{
    FakeLibrary &lib = m_device->library();
    // NODE ends in .+, which takes slashes too, so this pattern also matches paths such as
    // .../movelist, /files/trash and the album actions registered after it. Which handler answers
    // depends on how the device chooses among matching routes; keep that in mind when changing the
    // order of registration.
    m_device->addRoute("POST", NODE, [this](const FakeHttpRequest &r) {
        const XmlElement::Ptr body = parse(r);
        return body ? createOrCopy(r.captures.value(0), body) : cannotParse();
    });
    m_device->addRoute("PUT", NODE, [this, &lib](const FakeHttpRequest &r) {
        FakeAsset *asset = lib.find(r.captures.value(0));
        const XmlElement::Ptr body = parse(r);
        // Tested before the body, so an unknown href gives error 18 even when the XML is
        // unreadable too.
        if (!asset)
            return noResource();
        return body ? changeNode(*asset, body) : cannotParse();
    });
    m_device->addRoute("DELETE", NODE, [this, &lib](const FakeHttpRequest &r) {
        const FakeAsset *asset = lib.find(r.captures.value(0));
        if (!asset)
            return noResource();
        // Built before detach, so the reply describes the node as it was in its folder and albums.
        XmlElement::Ptr gone = lib.element(*asset);
        detach(asset->href);
        return FakeDevice::reply(gone);
    });

    m_device->addRoute("PUT", NODE + QStringLiteral("/name"), [&lib](const FakeHttpRequest &r) {
        FakeAsset *asset = lib.find(r.captures.value(0));
        const XmlElement::Ptr body = parse(r);
        if (!asset)
            return noResource();
        // An unreadable body and a missing name share one error here, whereas the plain PUT skips
        // an empty name.
        if (!body || body->attribute(u"name").isEmpty())
            return FakeDevice::errorReply(1, QStringLiteral("Illegal file name"));
        asset->name = body->attribute(u"name");
        return FakeDevice::reply(lib.element(*asset));
    });
    m_device->addRoute("PUT", NODE + QStringLiteral("/tags"), [this, &lib](const FakeHttpRequest &r) {
        const FakeAsset *asset = lib.find(r.captures.value(0));
        if (!asset)
            return noResource();
        const XmlElement::Ptr body = parse(r);
        if (!body || !body->hasName(u"tags"))
            return FakeDevice::errorReply(5, QStringLiteral("No tags given"));
        // The text replaces the earlier tags of this href. The request's own element then goes
        // into the reply, because the tags are held here and not in the asset.
        m_tags.insert(asset->href, body->text());
        XmlElement::Ptr reply = lib.element(*asset);
        reply->appendChild(body);
        return FakeDevice::reply(reply);
    });
    m_device->addRoute("POST", NODE + QStringLiteral("/movelist"), [&lib](const FakeHttpRequest &r) {
        FakeAsset *target = lib.find(r.captures.value(0));
        const XmlElement::Ptr body = parse(r);
        // An album has the type folder too, so its flag is tested as well; files can be moved only
        // into a real folder.
        if (!target || target->type != u"folder" || target->album)
            return noResource();
        if (!body)
            return cannotParse();
        XmlElement::Ptr moved = XmlElement::create(u"files");
        for (const XmlElement::Ptr &file : body->childrenNamed(u"file")) {
            FakeAsset *asset = lib.find(file->attribute(u"href"));
            if (!asset)
                return noResource();
            // Taken out of the old folder before it joins the new one. When both are the same, the
            // file is listed once and moves to the end. Albums need no change, as they list hrefs
            // and the href stays the same.
            if (FakeAsset *parent = lib.find(asset->parentHref))
                parent->children.removeAll(asset->href);
            asset->parentHref = target->href;
            target->children.append(asset->href);
            moved->appendChild(lib.element(*asset));
        }
        return FakeDevice::reply(moved);
    });
    m_device->addRoute("POST", API + QStringLiteral("/files/trash"), [this, &lib](const FakeHttpRequest &r) {
        const XmlElement::Ptr body = parse(r);
        if (!body)
            return cannotParse();
        XmlElement::Ptr gone = XmlElement::create(u"files");
        for (const XmlElement::Ptr &file : body->childrenNamed(u"file")) {
            // Unlike the move above, an unknown href is passed over and is just absent from the
            // reply.
            if (const FakeAsset *asset = lib.find(file->attribute(u"href"))) {
                gone->appendChild(lib.element(*asset));
                detach(asset->href);
            }
        }
        return FakeDevice::reply(gone);
    });
    m_device->addRoute("POST", API + QStringLiteral("/(files|albums)/download/zip"), [this, &lib](const FakeHttpRequest &r) {
        const XmlElement::Ptr body = parse(r);
        if (!body)
            return cannotParse();
        const std::vector<XmlElement::Ptr> files = body->childrenNamed(u"file");
        if (files.empty())
            return FakeDevice::errorReply(5, QStringLiteral("Nothing to download"));
        // All hrefs are checked before a token is issued, so one unknown file fails the request
        // and leaves the counter alone.
        for (const XmlElement::Ptr &file : files) {
            if (!lib.contains(file->attribute(u"href")))
                return noResource();
        }
        // The capture is files or albums: with the counter at 3, a request for albums gives
        // zip-albums-3. m_lastToken holds the latest token only.
        m_lastToken = QStringLiteral("zip-") + r.captures.value(0) + u'-' + QString::number(m_nextToken++);
        return FakeDevice::reply(make(u"download", {{u"token", m_lastToken}}));
    });
}

// --- albums --------------------------------------------------------------------------------

FakeHttpResponse FakeAdminRoutes::addToAlbum(FakeAsset &album, const XmlElement::Ptr &body)
{
    FakeLibrary &lib = m_device->library();
    // Hrefs are collected first and appended at the end, so an unknown file in the middle of the
    // list leaves the album unchanged.
    QStringList added;
    if (body->hasName(u"file")) {
        // A folder: its files join the album.
        const FakeAsset *folder = lib.find(body->attribute(u"href"));
        if (!folder || folder->type != u"folder")
            return noResource();
        // Goes one level deep: subfolders are skipped and their contents are not searched.
        for (const QString &c : folder->children) {
            if (const FakeAsset *child = lib.find(c); child && child->type != u"folder")
                added.append(c);
        }
    } else {
        for (const XmlElement::Ptr &file : body->childrenNamed(u"file")) {
            if (!lib.contains(file->attribute(u"href")))
                return noResource();
            added.append(file->attribute(u"href"));
        }
    }
    for (const QString &href : std::as_const(added)) {
        // Tested at each append, so a file named twice in the request joins once. The file's
        // parentHref is not touched, and it stays in its folder.
        if (!album.children.contains(href))
            album.children.append(href);
    }
    return FakeDevice::reply(lib.page(album, 0, {}, -1, false, {}, QStringLiteral("userOrdered")));
}

void FakeAdminRoutes::installAlbumRoutes()
{
    FakeLibrary &lib = m_device->library();
    m_device->addRoute("POST", API + QStringLiteral("/albums"), [this, &lib](const FakeHttpRequest &r) {
        const XmlElement::Ptr body = parse(r);
        if (!body || !body->hasName(u"file"))
            return cannotParse();
        const QString name = body->attribute(u"name");
        if (name.isEmpty())
            return FakeDevice::errorReply(1, QStringLiteral("Illegal file name"));
        // Names are compared among albums only; a folder of the same name is no clash.
        for (const FakeAsset *album : lib.albums()) {
            if (album->name == name)
                return FakeDevice::errorReply(2, QStringLiteral("File already exists"));
        }
        FakeAsset album;
        album.name = name;
        // The type stays folder and the flag below marks the album, so code that wants a real
        // folder has to test both.
        album.type = QStringLiteral("folder");
        album.album = true;
        album.owner = m_device->sessionUser(r);
        return FakeDevice::reply(lib.element(lib.add({}, album)));
    });
    m_device->addRoute("PUT", NODE + QStringLiteral("/cover"), [&lib](const FakeHttpRequest &r) {
        const FakeAsset *album = lib.find(r.captures.value(0));
        const XmlElement::Ptr body = parse(r);
        if (!album || !album->album)
            return noResource();
        // An album can only show one of its members as cover. The choice is echoed but not stored.
        if (!body || !album->children.contains(body->attribute(u"href")))
            return FakeDevice::errorReply(5, QStringLiteral("The cover must be in the album"));
        return FakeDevice::reply(make(u"cover", {{u"href", body->attribute(u"href")}}));
    });
    m_device->addRoute("POST", NODE + QStringLiteral("/order"), [&lib](const FakeHttpRequest &r) {
        FakeAsset *album = lib.find(r.captures.value(0));
        const XmlElement::Ptr body = parse(r);
        if (!album || !album->album)
            return noResource();
        if (!body)
            return cannotParse();
        // When both attributes are given, orderAfterHref wins. With neither, the anchor is empty
        // and goes through the same membership test.
        const bool after = body->hasAttribute(u"orderAfterHref");
        const QString anchor = body->attribute(after ? u"orderAfterHref" : u"orderBeforeHref");
        if (!album->children.contains(anchor))
            return FakeDevice::errorReply(5, QStringLiteral("Unknown anchor"));
        QStringList moved;
        for (const XmlElement::Ptr &file : body->childrenNamed(u"file"))
            moved.append(file->attribute(u"href"));
        // The moved hrefs are taken out before the anchor's place is looked up; an anchor among
        // them would be gone by then and indexOf would give -1.
        if (moved.contains(anchor))
            return FakeDevice::errorReply(5, QStringLiteral("The anchor cannot move"));
        QStringList order = album->children;
        order.removeIf([&](const QString &href) { return moved.contains(href); });
        // Looked up after the removal, which shifts the places. With a b c d and a moved after c,
        // the rest is b c d, at is 1 + 1 = 2 and the result is b c a d. The at++ below keeps
        // several moved hrefs in the order of the request.
        qsizetype at = order.indexOf(anchor) + (after ? 1 : 0);
        for (const QString &href : std::as_const(moved))
            order.insert(at++, href);
        album->children = order;
        return FakeDevice::reply(lib.page(*album, 0, {}, -1, false, {}, QStringLiteral("userOrdered")));
    });
    m_device->addRoute("POST", NODE + QStringLiteral("/email"), [&lib](const FakeHttpRequest &r) {
        const FakeAsset *album = lib.find(r.captures.value(0));
        if (!album || !album->album)
            return noResource();
        // No mail is sent and the body is not read; the status is fixed.
        return FakeDevice::reply(make(u"email", {{u"album", album->href}, {u"status", QStringLiteral("sent")}}));
    });
    m_device->addRoute("POST", NODE + QStringLiteral("/trash"), [&lib](const FakeHttpRequest &r) {
        FakeAsset *album = lib.find(r.captures.value(0));
        const XmlElement::Ptr body = parse(r);
        if (!album || !album->album)
            return noResource();
        if (!body)
            return cannotParse();
        // Out of the album only: the files stay where they are.
        XmlElement::Ptr gone = XmlElement::create(u"files");
        for (const XmlElement::Ptr &file : body->childrenNamed(u"file")) {
            // An href that the album does not hold changes nothing, yet it is listed in the reply
            // like the others.
            album->children.removeAll(file->attribute(u"href"));
            gone->appendChild(make(u"file", {{u"href", file->attribute(u"href")}}));
        }
        return FakeDevice::reply(gone);
    });
}

// --- contacts ------------------------------------------------------------------------------

QString FakeAdminRoutes::contactHref(const QString &userName, const QString &email)
{
    // Each part is encoded on its own, so a slash in a name cannot split the path. The contact
    // routes decode their captures, which lets a client use this href as it stands for PUT and
    // DELETE.
    return API + QStringLiteral("/accounts/users/") + encode(userName) + QStringLiteral("/contacts/") + encode(email);
}

void FakeAdminRoutes::installContactRoutes()
{
    const QString contacts = API + QStringLiteral("/accounts/users/([^/]+)/contacts");
    auto element = [](const QString &user, const Contact &c) {
        return make(u"contact", {{u"DisplayName", c.name}, {u"email", c.email}, {u"href", contactHref(user, c.email)}});
    };
    m_device->addRoute("GET", contacts, [this, element](const FakeHttpRequest &r) {
        const QString user = decode(r.captures.value(0));
        XmlElement::Ptr list = XmlElement::create(u"contacts");
        // value() gives an empty list for an unknown user and adds no entry, so the reply is then
        // an empty contacts element.
        for (const Contact &c : m_contacts.value(user))
            list->appendChild(element(user, c));
        return FakeDevice::reply(list);
    });
    m_device->addRoute("POST", contacts, [this, element](const FakeHttpRequest &r) {
        const QString user = decode(r.captures.value(0));
        const XmlElement::Ptr body = parse(r);
        if (!body)
            return cannotParse();
        // Takes one contact or a list of them. The single one is wrapped in a vector so that both
        // forms run through the same loop.
        std::vector<XmlElement::Ptr> given = body->hasName(u"contact") ? std::vector<XmlElement::Ptr>{body}
                                                                       : body->childrenNamed(u"contact");
        QList<Contact> &list = m_contacts[user];
        XmlElement::Ptr made = XmlElement::create(u"contacts");
        for (const XmlElement::Ptr &c : given) {
            const Contact contact{c->attribute(u"DisplayName"), c->attribute(u"email")};
            if (!contact.email.contains(u'@'))
                return FakeDevice::errorReply(6, QStringLiteral("Invalid e-mail address"));
            // The list already holds the contacts added earlier in this loop, so a duplicate
            // within one request is caught too. Those before the failing one stay added.
            for (const Contact &held : std::as_const(list)) {
                if (held.email == contact.email)
                    return FakeDevice::errorReply(10, QStringLiteral("Duplicate e-mail address"));
            }
            list.append(contact);
            made->appendChild(element(user, contact));
        }
        // The reply takes the form of the request. A single contact that gets this far has added
        // exactly one child, so front() is valid.
        return FakeDevice::reply(body->hasName(u"contact") ? made->children().front() : made);
    });
    m_device->addRoute("PUT", contacts + QStringLiteral("/([^/]+)"), [this, element](const FakeHttpRequest &r) {
        const QString user = decode(r.captures.value(0));
        const QString email = decode(r.captures.value(1));
        const XmlElement::Ptr body = parse(r);
        if (!body)
            return cannotParse();
        // The path carries the old address and the body the new one. The href is built from the
        // address, so when that changes the reply holds a new href and the old one no longer finds
        // the contact.
        for (Contact &c : m_contacts[user]) {
            if (c.email == email) {
                c.name = body->attribute(u"DisplayName");
                c.email = body->attribute(u"email");
                return FakeDevice::reply(element(user, c));
            }
        }
        return FakeDevice::errorReply(11, QStringLiteral("Contact does not exist"));
    });
    m_device->addRoute("DELETE", contacts + QStringLiteral("/([^/]+)"), [this, element](const FakeHttpRequest &r) {
        const QString user = decode(r.captures.value(0));
        const QString email = decode(r.captures.value(1));
        // Tested before the lookup, so without force=1 even an unknown contact gives error 12 and
        // not 11.
        if (r.queryValue(QStringLiteral("force")) != u"1")
            return FakeDevice::errorReply(12, QStringLiteral("Contact is used in albums"));
        QList<Contact> &list = m_contacts[user];
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].email == email)
                return FakeDevice::reply(element(user, list.takeAt(i)));
        }
        return FakeDevice::errorReply(11, QStringLiteral("Contact does not exist"));
    });
}

// --- jobs ----------------------------------------------------------------------------------

QString FakeAdminRoutes::addJob(const Job &job)
{
    // A caller may fix the id; an empty one gets the next number. Ids are not compared with those
    // already held, and a lookup by id stops at the first match.
    Job j = job;
    if (j.id.isEmpty())
        j.id = QString::number(m_nextJob++);
    m_jobs.append(j);
    return jobHref(j.id);
}

// The pointer leads into m_jobs and may dangle once that list changes, so use it at once and do
// not keep it. An unknown href gives null.
const FakeAdminRoutes::Job *FakeAdminRoutes::job(const QString &href) const
{
    for (const Job &j : m_jobs) {
        if (jobHref(j.id) == href)
            return &j;
    }
    return nullptr;
}

// The figures are fixed except for the processed count: 4 of 10 while the job is active, 10 of 10
// otherwise, which includes a cancelled job.
XmlElement::Ptr FakeAdminRoutes::jobElement(const Job &job) const
{
    return make(u"job", {{u"href", jobHref(job.id)},
                         {u"service", job.service},
                         {u"serviceTask", QStringLiteral("0")},
                         {u"progress", job.progress},
                         {u"start", QStringLiteral("1700000000")},
                         {u"totalNbFiles", QStringLiteral("10")},
                         {u"nbProcessedFiles", isActive(job.progress) ? QStringLiteral("4") : QStringLiteral("10")}});
}

void FakeAdminRoutes::installJobRoutes()
{
    const QString users = API + QStringLiteral("/jobs/users/([^/]+)");
    m_device->addRoute("GET", users, [this](const FakeHttpRequest &r) {
        const QString user = decode(r.captures.value(0));
        XmlElement::Ptr list = XmlElement::create(u"jobs");
        for (const Job &j : std::as_const(m_jobs)) {
            // Lists active jobs of any service, while the route below lists the finished jobs of
            // one service. Cancelling a job therefore moves it from this list to the other.
            if (j.user == user && isActive(j.progress))
                list->appendChild(jobElement(j));
        }
        return FakeDevice::reply(list);
    });
    m_device->addRoute("GET", users + QStringLiteral("/([^/]+)"), [this](const FakeHttpRequest &r) {
        const QString user = decode(r.captures.value(0));
        const QString service = decode(r.captures.value(1));
        XmlElement::Ptr list = XmlElement::create(u"jobs");
        for (const Job &j : std::as_const(m_jobs)) {
            if (j.user == user && j.service == service && !isActive(j.progress))
                list->appendChild(jobElement(j));
        }
        return FakeDevice::reply(list);
    });
    m_device->addRoute("DELETE", users + QStringLiteral("/([^/]+)"), [this](const FakeHttpRequest &r) {
        const QString user = decode(r.captures.value(0));
        const QString service = decode(r.captures.value(1));
        // Active jobs survive the clearing. The reply is the same whether or not a job was
        // removed.
        m_jobs.removeIf([&](const Job &j) { return j.user == user && j.service == service && !isActive(j.progress); });
        return FakeDevice::reply(make(u"jobs", {{u"service", service}}));
    });
    // Takes digits only, so a job whose caller chose another kind of id cannot be reached through
    // the routes built on this pattern.
    const QString one = API + QStringLiteral("/jobs/([0-9]+)");
    m_device->addRoute("PUT", one, [this](const FakeHttpRequest &r) {
        const XmlElement::Ptr body = parse(r);
        for (Job &j : m_jobs) {
            if (j.id != r.captures.value(0))
                continue;
            // The id is matched first, so a bad body for an unknown job still gives error 18.
            // After that only progress 4 is accepted, and only while the job is active: a second
            // cancel gives error 31.
            if (!body || body->attribute(u"progress") != u"4")
                return FakeDevice::errorReply(5, QStringLiteral("Only cancelling is supported"));
            if (!isActive(j.progress))
                return FakeDevice::errorReply(31, QStringLiteral("Cannot cancel the job"));
            j.progress = QStringLiteral("4");
            return FakeDevice::reply(jobElement(j));
        }
        return noResource();
    });
    m_device->addRoute("DELETE", one, [this](const FakeHttpRequest &r) {
        for (qsizetype i = 0; i < m_jobs.size(); ++i) {
            if (m_jobs[i].id != r.captures.value(0))
                continue;
            // A job has to be finished or cancelled before it can be cleared; with progress 2 the
            // reply is error 30 and the list stays as it is.
            if (isActive(m_jobs[i].progress))
                return FakeDevice::errorReply(30, QStringLiteral("Cannot clear a running job"));
            m_jobs.removeAt(i);
            return FakeDevice::reply(XmlElement::create(u"job"));
        }
        return noResource();
    });
    m_device->addRoute("GET", one + QStringLiteral("/logs"), [this](const FakeHttpRequest &r) {
        for (const Job &j : std::as_const(m_jobs)) {
            if (j.id != r.captures.value(0))
                continue;
            XmlElement::Ptr logs = XmlElement::create(u"logs");
            // Log entries lie one second apart in the order of logCodes, so the third has the
            // timestamp 1700000002.
            int t = 1700000000;
            for (const QString &code : j.logCodes)
                logs->appendChild(make(u"log", {{u"code", code}, {u"timestamp", QString::number(t++)}}));
            return FakeDevice::reply(logs);
        }
        return noResource();
    });
}

// --- preferences ---------------------------------------------------------------------------

XmlElement::Ptr FakeAdminRoutes::preferencesElement(const QList<Preference> &preferences, const QString &category)
{
    XmlElement::Ptr list = XmlElement::create(u"preferences");
    for (const Preference &p : preferences) {
        // An empty category lets all preferences through. Otherwise the match is exact, and an
        // unknown category gives an empty list, not an error.
        if (category.isEmpty() || p.category == category)
            list->appendChild(make(u"preference", {{u"name", p.name}, {u"value", p.value}, {u"type", p.type},
                                                   {u"categoryID", p.category}}));
    }
    return list;
}

void FakeAdminRoutes::storePreferences(QList<Preference> &store, const XmlElement::Ptr &body)
{
    for (const XmlElement::Ptr &given : body->childrenNamed(u"preference")) {
        bool found = false;
        for (Preference &p : store) {
            // Only the value of a known preference changes; a type or category sent along is
            // ignored. A new name is appended with all four fields, so a second entry of that name
            // in the same body updates the one just added.
            if (p.name == given->attribute(u"name")) {
                p.value = given->attribute(u"value");
                found = true;
            }
        }
        if (!found)
            store.append({given->attribute(u"name"), given->attribute(u"value"), given->attribute(u"type"),
                          given->attribute(u"categoryID")});
    }
}

// Reads without seeding: for a user whose preferences were never requested or stored through the
// routes, even locale gives a null string.
QString FakeAdminRoutes::userPreference(const QString &userName, const QString &name) const
{
    for (const Preference &p : m_userPreferences.value(userName)) {
        if (p.name == name)
            return p.value;
    }
    return QString();
}

QString FakeAdminRoutes::serverPreference(const QString &name) const
{
    for (const Preference &p : m_serverPreferences) {
        if (p.name == name)
            return p.value;
    }
    return QString();
}

void FakeAdminRoutes::installPreferenceRoutes()
{
    const QString user = API + QStringLiteral("/accounts/users/([^/]+)/prefs");
    // Creates a user's preferences on first use, with a single locale entry. The return type is
    // spelled out as a reference because plain deduction would return a copy, and a PUT would then
    // change nothing. The reference leads into the map, so it should not outlast the request that
    // fetched it.
    auto userStore = [this](const QString &name) -> QList<Preference> & {
        auto it = m_userPreferences.find(name);
        if (it == m_userPreferences.end())
            it = m_userPreferences.insert(name, {{QStringLiteral("locale"), QStringLiteral("en_US"), QStringLiteral("string"),
                                                  QStringLiteral("general")}});
        return *it;
    };
    m_device->addRoute("GET", user, [userStore](const FakeHttpRequest &r) {
        return FakeDevice::reply(preferencesElement(userStore(decode(r.captures.value(0)))));
    });
    m_device->addRoute("PUT", user, [userStore](const FakeHttpRequest &r) {
        const XmlElement::Ptr body = parse(r);
        if (!body || !body->hasName(u"preferences"))
            return cannotParse();
        QList<Preference> &store = userStore(decode(r.captures.value(0)));
        storePreferences(store, body);
        return FakeDevice::reply(preferencesElement(store));
    });
    // The category segment is optional. Without it the capture is empty, which preferencesElement
    // takes as all categories.
    const QString server = API + QStringLiteral("/server/config/prefs(?:/([^/]+))?");
    m_device->addRoute("GET", server, [this](const FakeHttpRequest &r) {
        return FakeDevice::reply(preferencesElement(m_serverPreferences, decode(r.captures.value(0))));
    });
    m_device->addRoute("PUT", server, [this](const FakeHttpRequest &r) {
        const XmlElement::Ptr body = parse(r);
        if (!body || !body->hasName(u"preferences"))
            return cannotParse();
        // The whole body is stored whatever category the path names; the category only narrows the
        // reply.
        storePreferences(m_serverPreferences, body);
        return FakeDevice::reply(preferencesElement(m_serverPreferences, decode(r.captures.value(0))));
    });
}

// --- themes and advertisements -------------------------------------------------------------

void FakeAdminRoutes::installThemeAndAdRoutes()
{
    const QString themes = API + QStringLiteral("/albums/themes");
    auto theme = [themes](const QString &id, const QString &en, const QString &fr, const QString &color) {
        XmlElement::Ptr t = make(u"theme", {{u"id", id}, {u"href", themes + u'/' + id}});
        XmlElement::Ptr names = XmlElement::create(u"names");
        names->appendChild(make(u"name", {{u"locale", QStringLiteral("en_US")}, {u"value", en}}));
        names->appendChild(make(u"name", {{u"locale", QStringLiteral("fr_FR")}, {u"value", fr}}));
        t->appendChild(names);
        XmlElement::Ptr styles = XmlElement::create(u"styles");
        styles->appendChild(make(u"style", {{u"property", QStringLiteral("background-color")}, {u"value", color}}));
        styles->appendChild(make(u"style", {{u"property", QStringLiteral("color")}, {u"value", QStringLiteral("#ffffff")}}));
        t->appendChild(styles);
        return t;
    };
    // Builds new elements on each call, so replies do not share nodes. The helpers are captured by
    // value because the handlers outlive this method.
    auto all = [theme] {
        return QList<XmlElement::Ptr>{theme(QStringLiteral("ocean"), QStringLiteral("Ocean"), QStringLiteral("Océan"), QStringLiteral("#003366")),
                                      theme(QStringLiteral("forest"), QStringLiteral("Forest"), QStringLiteral("Forêt"), QStringLiteral("#114411"))};
    };
    m_device->addRoute("GET", themes, [all](const FakeHttpRequest &) {
        XmlElement::Ptr list = XmlElement::create(u"themes");
        for (const XmlElement::Ptr &t : all())
            list->appendChild(t);
        return FakeDevice::reply(list);
    });
    m_device->addRoute("GET", themes + QStringLiteral("/([^/]+)"), [all](const FakeHttpRequest &r) {
        for (const XmlElement::Ptr &t : all()) {
            if (t->attribute(u"id") == decode(r.captures.value(0)))
                return FakeDevice::reply(t);
        }
        return noResource();
    });
    m_device->addRoute("GET", API + QStringLiteral("/ads/pages/([^/]+)"), [](const FakeHttpRequest &r) {
        const QString id = decode(r.captures.value(0));
        // A client can meet three cases: hidden gives an ad marked as not displayed, 7 a complete
        // one with content and link, and any other id error 9.
        if (id == u"hidden")
            return FakeDevice::reply(make(u"ad", {{u"display", QStringLiteral("no")}}));
        if (id != u"7")
            return FakeDevice::errorReply(9, QStringLiteral("Cannot get the advertisement"));
        XmlElement::Ptr ad = make(u"ad", {{u"id", id}});
        ad->appendChild(make(u"content", {{u"href", QStringLiteral("/ads/7.png")}, {u"width", QStringLiteral("320")},
                                          {u"height", QStringLiteral("50")}, {u"duration", QStringLiteral("30")},
                                          {u"type", QStringLiteral("image")}}));
        ad->appendChild(make(u"link", {{u"href", QStringLiteral("https://ads.example/7")}}));
        return FakeDevice::reply(ad);
    });
}

// --- software and module updates -----------------------------------------------------------

void FakeAdminRoutes::installUpdateRoutes()
{
    const QString config = API + QStringLiteral("/server/config");
    m_device->addRoute("GET", config + QStringLiteral("/updates/web"), [this](const FakeHttpRequest &) {
        // Having no update on offer is answered with an empty update element, not with an error.
        if (m_offeredUpdate.isEmpty())
            return FakeDevice::reply(XmlElement::create(u"update"));
        return FakeDevice::reply(make(u"update", {{u"filename", m_offeredUpdate},
                                                  {u"content", QStringLiteral("Faster thumbnails, fewer bugs.")}}));
    });
    m_device->addRoute("GET", config + QStringLiteral("/updates/local"), [](const FakeHttpRequest &) {
        return FakeDevice::reply(XmlElement::create(u"update"));
    });
    m_device->addRoute("PUT", config + QStringLiteral("/admin"), [this](const FakeHttpRequest &r) {
        const XmlElement::Ptr body = parse(r);
        if (!body || !body->hasName(u"command"))
            return cannotParse();
        const QString name = body->attribute(u"name");
        const QString fileName = body->attribute(u"filename");
        // Recorded before the command is examined, so refused and unknown ones are in the list
        // too; a body that is not a command element is not recorded.
        m_adminCommands.append(name);
        auto text = [](QStringView element, const QString &value) {
            XmlElement::Ptr e = XmlElement::create(element);
            e->setText(value);
            return FakeDevice::reply(e);
        };
        if (name == u"downloadUpdate") {
            if (m_offeredUpdate.isEmpty())
                return FakeDevice::errorReply(-10026, QStringLiteral("Update download failed"));
            // The download is complete at once, so the progress query below knows only 0 and 100.
            m_downloadedUpdate = m_offeredUpdate;
        } else if (name == u"applyUpdate" || name == u"deleteUpdate") {
            // The name must be that of the downloaded file; the empty test keeps a missing
            // filename from matching when nothing is downloaded. applyUpdate leaves the file in
            // place, so it can still be deleted afterwards.
            if (fileName.isEmpty() || fileName != m_downloadedUpdate)
                return FakeDevice::errorReply(-10027, QStringLiteral("Missing update file"));
            if (name == u"deleteUpdate")
                m_downloadedUpdate.clear();
        } else if (name == u"cancelUpdateDownload" || name == u"cancelUpdate") {
            m_downloadedUpdate.clear();
            return text(u"status", QStringLiteral("cancelled"));
        } else if (name == u"checkUpdateDownloadProgress") {
            return text(u"progress", m_downloadedUpdate.isEmpty() ? QStringLiteral("0") : QStringLiteral("100"));
        } else if (name == u"checkUpdateApplyProgress") {
            // A fixed picture of an install under way: verify is done and install is not, whether
            // or not applyUpdate was sent.
            XmlElement::Ptr progress = XmlElement::create(u"progress");
            progress->appendChild(make(u"step", {{u"name", QStringLiteral("verify")}, {u"done", QStringLiteral("true")}}));
            progress->appendChild(make(u"step", {{u"name", QStringLiteral("install")}, {u"done", QStringLiteral("false")}}));
            return FakeDevice::reply(progress);
        }
        // Also reached by names without a branch above, which are thus answered with ok.
        return FakeDevice::reply(make(u"command", {{u"name", name}, {u"status", QStringLiteral("ok")}}));
    });
    m_device->addRoute("GET", API + QStringLiteral("/modules/([^/]+)/updates"), [](const FakeHttpRequest &r) {
        const QString module = decode(r.captures.value(0));
        XmlElement::Ptr e = make(u"module", {{u"name", module}});
        // For any other module the attribute is absent, not 0.
        if (module == u"mediaLibrary")
            e->setAttribute(u"updates", QStringLiteral("2"));
        return FakeDevice::reply(e);
    });
}

// --- backup, storage and disk space --------------------------------------------------------

void FakeAdminRoutes::setStorageAvailability(const QString &storageClass, bool available, int errorCode)
{
    m_availability.insert(storageClass, {available, errorCode});
}

// Gives null for an unknown href. Otherwise the pointer leads into m_backup and is meant for use
// within the same request.
const FakeAdminRoutes::BackupNode *FakeAdminRoutes::backupNode(const QString &href) const
{
    auto it = m_backup.constFind(href);
    return it == m_backup.cend() ? nullptr : &it.value();
}

XmlElement::Ptr FakeAdminRoutes::backupElement(const BackupNode &node) const
{
    int files = 0;
    int folders = 0;
    // The conditional picks the counter to raise. Only direct children count: the seeded root
    // holds one folder and one file and reports 1 and 1, without the photo inside the folder.
    for (const QString &c : node.children)
        (m_backup.value(c).folder ? folders : files) += 1;
    return make(u"file", {{u"href", node.href},
                          {u"name", node.name},
                          {u"type", node.folder ? QStringLiteral("1") : QStringLiteral("2")},
                          {u"nbFiles", QString::number(files)},
                          {u"nbFolders", QString::number(folders)},
                          {u"exists_fs", QStringLiteral("1")},
                          {u"exists_online", node.folder ? QStringLiteral("0") : QStringLiteral("1")},
                          {u"exists_usb", QStringLiteral("0")},
                          {u"scheduled_storage_operation_online", node.scheduledOnline},
                          {u"scheduled_storage_operation_usb", node.scheduledUSB},
                          {u"last_backup_date_online", node.folder ? QString() : QStringLiteral("1700000000")}});
}

void FakeAdminRoutes::installBackupRoutes()
{
    // The root is escaped so that its characters match literally. The optional tail lets the same
    // routes serve the root and everything below it, and the outer group captures the full href,
    // which is the key into m_backup.
    const QString nodes = QStringLiteral("(") + QRegularExpression::escape(BACKUP_ROOT) + QStringLiteral("(?:/.+)?)");
    m_device->addRoute("GET", nodes, [this](const FakeHttpRequest &r) {
        const BackupNode *node = backupNode(r.captures.value(0));
        if (!node)
            return noResource();
        XmlElement::Ptr page = backupElement(*node);
        const int offset = r.hasQueryKey(QStringLiteral("offset")) ? r.queryValue(QStringLiteral("offset")).toInt() : 0;
        const int length = r.hasQueryKey(QStringLiteral("length")) ? r.queryValue(QStringLiteral("length")).toInt()
                                                                   : int(node->children.size());
        // The window runs from offset to offset + length and is cut at the number of children. A
        // negative offset starts at 0 but still shortens the window: -1 with length 2 gives one
        // child. The counts on the page itself cover all children, not just those shown.
        for (int i = qMax(0, offset); i < node->children.size() && i < offset + length; ++i)
            page->appendChild(backupElement(m_backup.value(node->children[i])));
        return FakeDevice::reply(page);
    });
    m_device->addRoute("PUT", nodes, [this](const FakeHttpRequest &r) {
        auto it = m_backup.find(r.captures.value(0));
        const XmlElement::Ptr body = parse(r);
        if (it == m_backup.end())
            return noResource();
        if (!body)
            return cannotParse();
        // An attribute that is present but empty is stored and so clears the schedule; a missing
        // one leaves the old value.
        if (body->hasAttribute(u"scheduled_storage_operation_online"))
            it->scheduledOnline = body->attribute(u"scheduled_storage_operation_online");
        if (body->hasAttribute(u"scheduled_storage_operation_usb"))
            it->scheduledUSB = body->attribute(u"scheduled_storage_operation_usb");
        return FakeDevice::reply(backupElement(*it));
    });
    const QString storage = API + QStringLiteral("/backup/storage");
    m_device->addRoute("GET", storage + QStringLiteral("/availability/([^/]+)"), [this](const FakeHttpRequest &r) {
        // A storage class without an entry counts as unavailable with no error. The error child
        // below depends on the code alone, so a class set as available with a code other than 0
        // carries one too.
        const auto [available, code] = m_availability.value(decode(r.captures.value(0)), {false, 0});
        XmlElement::Ptr e = make(u"storage", {{u"available", available ? QStringLiteral("true") : QStringLiteral("false")}});
        if (code != 0)
            e->appendChild(make(u"error", {{u"code", QString::number(code)}, {u"msg", QStringLiteral("Storage not usable")}}));
        return FakeDevice::reply(e);
    });
    m_device->addRoute("GET", storage + QStringLiteral("/stats/([^/]+)"), [](const FakeHttpRequest &r) {
        // The online class has 5 * 1024^3 bytes in total and 2 * 1024^3 available; any other name,
        // known or not, gets 1000 and 250.
        const bool online = decode(r.captures.value(0)) == u"online";
        return FakeDevice::reply(make(u"stats", {{u"totalBytes", online ? QStringLiteral("5368709120") : QStringLiteral("1000")},
                                                 {u"availableBytes", online ? QStringLiteral("2147483648") : QStringLiteral("250")}}));
    });
    m_device->addRoute("POST", storage, [this](const FakeHttpRequest &r) {
        const XmlElement::Ptr body = parse(r);
        // The files element has to exist, but its contents are not read.
        if (!body || !body->hasName(u"jobRequest") || !body->firstChild(u"files"))
            return cannotParse();
        Job job;
        job.user = m_device->sessionUser(r);
        job.service = QStringLiteral("backup");
        job.progress = QStringLiteral("1");
        // The local variable hides the method of the same name, hence this->job. addJob returns
        // the href under which the method then finds the stored job, id included. With progress 1
        // the job shows up among the active jobs of the session's user.
        return FakeDevice::reply(jobElement(*this->job(addJob(job))));
    });
    m_device->addRoute("GET", API + QStringLiteral("/server/diskspace"), [](const FakeHttpRequest &) {
        return FakeDevice::reply(make(u"diskspace", {{u"total", QStringLiteral("976762584")}, {u"free", QStringLiteral("48838129")}}));
    });
    m_device->addRoute("GET", API + QStringLiteral("/server/diskspace/warnings"), [](const FakeHttpRequest &) {
        // Reports a nearly full stick with two partitions and a disk without a warning. The
        // warnings are fixed texts, not worked out from the figures: 120 of 15258 is under 1
        // percent free, 47693 of 953870 about 5 percent.
        XmlElement::Ptr report = XmlElement::create(u"diskspace");
        auto child = [](const XmlElement::Ptr &parent, QStringView name, const QString &text) {
            XmlElement::Ptr e = XmlElement::create(name);
            e->setText(text);
            parent->appendChild(e);
        };
        XmlElement::Ptr usb = XmlElement::create(u"usb_device");
        child(usb, u"isMainStorage", QStringLiteral("false"));
        child(usb, u"vendor", QStringLiteral("Stick Co"));
        child(usb, u"bustype", QStringLiteral("USB 2.0"));
        child(usb, u"capacity", QStringLiteral("15258"));
        child(usb, u"freespace", QStringLiteral("120"));
        child(usb, u"space_warning", QStringLiteral("almost_full"));
        XmlElement::Ptr partitions = XmlElement::create(u"partitions");
        partitions->appendChild(make(u"partition", {{u"mountpoint", QStringLiteral("/media/usb1")}}));
        partitions->appendChild(make(u"partition", {{u"mountpoint", QStringLiteral("/media/usb2")}}));
        usb->appendChild(partitions);
        report->appendChild(usb);
        XmlElement::Ptr disk = XmlElement::create(u"permanent_device");
        child(disk, u"capacity", QStringLiteral("953870"));
        child(disk, u"freespace", QStringLiteral("47693"));
        child(disk, u"space_warning", QStringLiteral("none"));
        report->appendChild(disk);
        return FakeDevice::reply(report);
    });
}
