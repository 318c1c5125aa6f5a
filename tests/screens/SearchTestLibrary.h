#pragma once

// A device library for the search tests, and a search route over every node of it, folders
// included, in the order the nodes were added (the demo library's search leaves folders out).
//
// "sea" finds seven results of every kind: folder, photo, song, video, photo, document, song;
// "song" finds two songs; "ov" (the quiet search of every activation) finds one photo.

#include "fakes/FakeDevice.h"
#include "fakes/FakeLibrary.h"
#include "platform/XmlElement.h"

#include <QStringList>

namespace searchtest {

struct Library
{
    FakeLibrary library;
    QStringList hrefs; // every node, in the order added
};

inline Library seaLibrary()
{
    Library out;
    FakeAsset root;
    root.name = QStringLiteral("My Library");
    root.type = QStringLiteral("folder");
    root.mediaSourceId = QStringLiteral("MyLibrary");
    const QString rootHref = out.library.add({}, root).href;
    const auto add = [&](const QString &parent, const QString &name, const QString &type, const QString &mime) {
        FakeAsset a;
        a.name = name;
        a.type = type;
        a.mimeType = mime;
        a.width = 1280;
        a.height = 960;
        a.seconds = 4;
        a.title = type == u"audio" ? name.section(u'.', 0, 0) : QString();
        const QString href = out.library.add(parent, a).href;
        out.hrefs.append(href);
        return href;
    };
    const QString shells = add(rootHref, QStringLiteral("Sea shells"), QStringLiteral("folder"), {});
    add(rootHref, QStringLiteral("Sea view.jpg"), QStringLiteral("image"), QStringLiteral("image/jpeg"));
    add(rootHref, QStringLiteral("Sea song.mp3"), QStringLiteral("audio"), QStringLiteral("audio/mpeg"));
    add(rootHref, QStringLiteral("Sea waves.avi"), QStringLiteral("video"), QStringLiteral("video/x-msvideo"));
    add(rootHref, QStringLiteral("Seaside walk.jpg"), QStringLiteral("image"), QStringLiteral("image/jpeg"));
    add(rootHref, QStringLiteral("Sea notes.pdf"), QStringLiteral("document"), QStringLiteral("application/pdf"));
    add(rootHref, QStringLiteral("Sea shanty.mp3"), QStringLiteral("audio"), QStringLiteral("audio/mpeg"));
    add(rootHref, QStringLiteral("Lake song.mp3"), QStringLiteral("audio"), QStringLiteral("audio/mpeg"));
    add(rootHref, QStringLiteral("Cove.jpg"), QStringLiteral("image"), QStringLiteral("image/jpeg"));
    add(shells, QStringLiteral("Shell.jpg"), QStringLiteral("image"), QStringLiteral("image/jpeg"));
    return out;
}

// Puts the library on the device and answers its searches from it: every node whose name
// holds the trimmed keywords, in any letter case.
inline void install(FakeDevice &device, Library library)
{
    const QStringList hrefs = library.hrefs;
    device.setLibrary(std::move(library.library));
    device.addRoute(
        "GET", FakeDevice::API + QStringLiteral("/files/search"), [&device, hrefs](const FakeHttpRequest &request) {
                   const QString keywords = request.queryValue(QStringLiteral("kw"));
                   const QString needle = keywords.trimmed();
                   XmlElement::Ptr results = XmlElement::create(QStringLiteral("files"));
                   results->setAttribute(u"href", QString(FakeDevice::API + QStringLiteral("/files/search")));
                   results->setAttribute(u"keywords", keywords);
                   for (const QString &href : hrefs) {
                       const FakeAsset *asset = device.library().find(href);
                       if (needle.isEmpty() || !asset || !asset->name.contains(needle, Qt::CaseInsensitive))
                           continue;
                       XmlElement::Ptr element = device.library().element(*asset);
                       element->setAttribute(u"matchedFields", QStringLiteral("name"));
                       results->appendChild(element);
                   }
                   return FakeDevice::reply(results);
               });
}

} // namespace searchtest
