/*
 * Answers tree and batch requests from the fake device's library and route table. The tree routes
 * find a node by href and nest elements, either down through sub-folders or up through parent
 * links. The batch route turns inner requests into calls of their own, dispatches them through the
 * device's server and gathers the answers into one document. Both handlers hold the device by
 * reference, so it must outlive its routes.
 */
#include "fakes/FakeBrowsingRoutes.h"

#include "fakes/FakeDevice.h"

namespace {

// The folder's element with its sub-folders below it, to any depth.
XmlElement::Ptr folderTree(const FakeLibrary &library, const FakeAsset &folder, int depth = 0)
{
    XmlElement::Ptr e = library.element(folder);
    // Keeps a cycle of folders from recursing without end: depths 0 to 64 are expanded, and a
    // folder at depth 65 comes back bare.
    if (depth > 64)
        return e;
    for (const QString &href : folder.children) {
        const FakeAsset *child = library.find(href);
        // The album test is on the parent, so an album's element gets no sub-folders. Hrefs that
        // do not resolve are passed over.
        if (child && child->type == u"folder" && !folder.album)
            e->appendChild(folderTree(library, *child, depth + 1));
    }
    return e;
}

// The top ancestor's element holding the next one, and so on down to the node itself.
XmlElement::Ptr ancestorChain(const FakeLibrary &library, const FakeAsset &asset)
{
    XmlElement::Ptr chain = library.element(asset);
    const FakeAsset *node = &asset;
    // Wraps from the inside out: for a photo in folder F under root R, the chain grows from photo
    // to F[photo] to R[F[photo]]. It ends at the first parent not found, or after 64 steps if the
    // links loop.
    for (int guard = 0; guard < 64; ++guard) {
        const FakeAsset *parent = library.find(node->parentHref);
        if (!parent)
            break;
        XmlElement::Ptr up = library.element(*parent);
        up->appendChild(chain);
        chain = up;
        node = parent;
    }
    return chain;
}

} // namespace

void FakeBrowsingRoutes::install(FakeDevice &device)
{
    device.addRoute("GET", QStringLiteral("(/api/2.0/rest/files/.+)/(directorytree|ancestortree)"),
                    [&device](const FakeHttpRequest &request) {
                        const FakeAsset *asset = device.library().find(request.captures.value(0));
                        if (!asset)
                            return FakeDevice::errorReply(18, QStringLiteral("Could not retrieve resource"));
                        if (request.captures.value(1) == u"ancestortree")
                            return FakeDevice::reply(ancestorChain(device.library(), *asset));
                        // Comes after the ancestor case, which serves photos too.
                        if (asset->type != u"folder")
                            return FakeDevice::errorReply(5, QStringLiteral("Not a folder"));
                        return FakeDevice::reply(folderTree(device.library(), *asset));
                    });

    device.addRoute("POST", FakeDevice::API + QStringLiteral("/aggregator/xml"), [&device](const FakeHttpRequest &request) {
        const XmlElement::Ptr requests = XmlElement::parse(request.body);
        if (!requests || !requests->hasName(u"requests"))
            return FakeDevice::errorReply(3, QStringLiteral("Cannot parse XML"));
        const QByteArray session = request.rawQueryValue(QStringLiteral("VARODADIID"));
        const QString base = device.baseUrl();
        XmlElement::Ptr responses = XmlElement::create(u"responses");
        for (const XmlElement::Ptr &inner : requests->childrenNamed(u"request")) {
            const QString href = inner->attribute(u"href");
            XmlElement::Ptr response = XmlElement::create(u"response");
            response->setAttribute(u"href", href);
            responses->appendChild(response);
            if (href.isEmpty()) {
                // A bad entry gets its error inside its own response, and the rest of the batch
                // still runs.
                response->appendChild(XmlElement::parse(FakeDevice::errorReply(32, QStringLiteral("Invalid request URI")).body));
                continue;
            }
            const QString target = href.startsWith(base) ? href.mid(base.size()) : href;
            FakeHttpRequest call;
            call.method = inner->attribute(u"method").toLatin1();
            call.target = target.toUtf8();
            // With the base removed, "/api/x?start=0" gives the path "/api/x" and the query
            // "start=0"; the session is then joined with "&", or without it when the query is
            // empty.
            const qsizetype question = call.target.indexOf('?');
            call.path = question < 0 ? call.target : call.target.left(question);
            call.rawQuery = question < 0 ? QByteArray() : call.target.mid(question + 1);
            // The inner requests run in the batch's session.
            if (!call.hasQueryKey(QStringLiteral("VARODADIID")) && !session.isEmpty())
                call.rawQuery += QByteArray(call.rawQuery.isEmpty() ? "" : "&") + "VARODADIID=" + session;
            const FakeHttpResponse answer = device.server().dispatch(call);
            // Only the answer's body is carried over. One that does not parse leaves its response
            // element empty, but still in its place.
            if (XmlElement::Ptr root = XmlElement::parse(answer.body))
                response->appendChild(root);
        }
        return FakeDevice::reply(responses);
    });
}
