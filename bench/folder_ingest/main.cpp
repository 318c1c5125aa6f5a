// Ingest of one large folder reply: parse -> records -> identity map -> merged page, against
// a bare QXmlStreamReader pass over the same bytes, and the memory the result keeps per
// asset against the reply's text per asset. Then the same folder as the screens load it:
// pages of 50 through the directory-contents proxy (reply checks, parse, records, merge into
// the shared folder, notifications), against a bare pass over the pages' bytes.
//
// Targets: each time at most twice the bare pass, the heap kept per asset at most 4 times the
// reply's text per asset.
//
// Usage: bench_folder_ingest [--short]
#include "common/Constants.h"
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "model/UserVO.h"
#include "platform/Facade.h"
#include "platform/Mediator.h"
#include "platform/Notification.h"
#include "platform/XmlElement.h"
#include "platform/XmlRequest.h"
#include "remote/GetDirectoryContentsResponder.h"
#include "remote/Marvoss.h"
#include "remote/ToolBox.h"
#include "services/DirectoryContentsProxy.h"
#include "shell/ModuleShell.h"

#include "remote/ForwardingMarvoss.h"
#include "support/BenchRun.h"
#include "support/BenchStats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QXmlStreamReader>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// These defaults are replaced in main before anything is generated. The asset count has to stay a
// multiple of PAGE: with 1020 assets the paged loop would ask for 21 pages and load 1050 children,
// and the checks against g_assets and g_assets / PAGE would fail.
int g_assets = 10000;
int g_runs = 7;
// Both targets are printed with no decimals, so a target of 1.5 would be compared as 1.5 but shown
// as 2.
constexpr double TIME_TARGET = 2;
constexpr double MEMORY_TARGET = 4;
constexpr int PAGE = 50; // what the screens ask for at a time
// Has to equal the href of the folder element in generateReply. The expected cache size of
// g_assets + 1 leaves room for one folder, so the reply's root must land on the folder already
// held.
const QString FOLDER_HREF = QStringLiteral("/api/2.0/rest/file/MyLibrary/Photos/Holiday%202011");

// Builds the entries first to first + count - 1 of a folder that declares total files.
// generateReply(50, 100, 10000) gives IMG_00100 to IMG_00149 with assetsOffset 100 and nbFiles
// 10000; a negative total means the reply is the whole folder.
QByteArray generateReply(int count, int first = 0, int total = -1)
{
    if (total < 0)
        total = count;
    QByteArray out;
    out.reserve(count * 420);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The "%20" in the hrefs is also a place marker to QString::arg, which fills the lowest number
    // left. It survives because %1 and %2 use up both calls; a third arg() would overwrite it.
    out += QStringLiteral("<file type=\"folder\" name=\"Holiday 2011\" path=\"/MyLibrary/Photos/Holiday 2011\" "
                          "href=\"/api/2.0/rest/file/MyLibrary/Photos/Holiday%202011\" "
                          "parentHref=\"/api/2.0/rest/file/MyLibrary/Photos\" nbFiles=\"%1\" nbFolders=\"0\" "
                          "nbFilteredAssets=\"%1\" mediafilter=\"all\" folderfilter=\"false\" sort=\"name\" "
                          "mtime=\"1311000000\" assetsOffset=\"%2\">\n")
               .arg(total)
               .arg(first)
               .toUtf8();
    static const char *const kinds[] = {"image", "image", "image", "audio", "video", "document"};
    for (int i = first; i < first + count; ++i) {
        // Chosen by the position in the folder, not in the page, so an entry has the same text in
        // a page as in the single reply. Out of six entries, three are images.
        const char *type = kinds[i % 6];
        // Four markers and four arg() calls, so the "%20" stays as it is here too. Sizes and times
        // differ per entry: i = 42 gives size 1001554 and mtime 1311000042.
        QString line = QStringLiteral("  <file type=\"%1\" name=\"IMG_%2.jpg\" path=\"/MyLibrary/Photos/Holiday 2011/IMG_%2.jpg\" "
                                      "href=\"/api/2.0/rest/file/MyLibrary/Photos/Holiday%202011/IMG_%2.jpg\" "
                                      "parentHref=\"/api/2.0/rest/file/MyLibrary/Photos/Holiday%202011\" "
                                      "size=\"%3\" mtime=\"13110%4\" mimeType=\"image/jpeg\" format=\"jpg\" ")
                           .arg(QLatin1String(type))
                           .arg(i, 5, 10, QLatin1Char('0'))
                           .arg(1000000 + i * 37)
                           .arg(i, 5, 10, QLatin1Char('0'));
        // In each branch arg() is applied to the new literal before it is appended, so the markers
        // in the finished part of the line are not touched. Entry 3, an audio file, gets 183
        // seconds and "Artist 3".
        if (qstrcmp(type, "image") == 0)
            line += QStringLiteral("width=\"3264\" height=\"2448\" timeTaken=\"2011:07:18 10:%1\"/>\n").arg(i % 60, 2, 10, QLatin1Char('0'));
        else if (qstrcmp(type, "audio") == 0)
            line += QStringLiteral("playtimeSeconds=\"%1\" artist=\"Artist %2\" album=\"Album %2\" title=\"Song %1\" bitrate=\"192\"/>\n").arg(180 + i % 120).arg(i % 50);
        else if (qstrcmp(type, "video") == 0)
            line += QStringLiteral("playtimeSeconds=\"%1\" width=\"1280\" height=\"720\" codec=\"h264\" bitrate=\"4000\"/>\n").arg(60 + i % 600);
        else
            line += QStringLiteral("caption=\"\"/>\n");
        out += line.toUtf8();
    }
    out += "</file>\n";
    return out;
}

size_t heapInUse()
{
    // uordblks counts the chunks handed out from malloc's arenas, hblkhd the blocks malloc mapped
    // on their own; large buffers would be missing without the second.
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}

// Returns the number of attributes, or -1 for malformed XML. atEnd() also turns true after an
// error, so the loop ends either way and only hasError() tells the two apart.
qint64 barePass(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    qint64 attributes = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            attributes += reader.attributes().size();
    }
    return reader.hasError() ? -1 : attributes;
}

// The live folder the client already holds (as after its first listing), then the reply.
std::shared_ptr<AssetVO> ingest(const QByteArray &bytes)
{
    auto folder = FolderVO::create();
    folder->setHref(QStringLiteral("/api/2.0/rest/file/MyLibrary/Photos/Holiday%202011"));
    AssetCache::instance().addAsset(folder);
    const XmlElement::Ptr root = XmlElement::parse(bytes);
    // The element tree is held by a local pointer, so this function's hold on it ends on return,
    // before main reads the heap. The result is what the builder returns, not the folder made
    // above.
    return ToolBox::buildAssetVO(root, 0);
}

// The server API as far as the bytes: each folder page is answered at once with the page's
// bytes, through the request's own responder, as the HTTP service would hand them over.
class PageServer final : public ForwardingMarvoss
{
public:
    // Keeps a reference, not a copy: the vector has to outlive the server and keep its order.
    explicit PageServer(const std::vector<QByteArray> &pages) : m_pages(pages) {}

    // Answers before it returns, so the callers need no event loop. The page is found from the
    // offset alone: 150 gives index 3, and an offset past the last page makes at() throw. The
    // requested length does not change the reply, so it has to be PAGE.
    void getDirectoryContents(const FolderPtr &folder, int offset, const QString &startHref, int length, bool,
                              const QString &mediaFilter, const QString &, IMarvoss::FolderPageSuccess success,
                              IMarvoss::FolderPageFault fault, bool) override
    {
        auto responder = std::make_shared<GetDirectoryContentsResponder>(folder, offset, startHref, length, mediaFilter,
                                                                         std::move(success), std::move(fault));
        responder->result(XmlRequest::parseReply(m_pages.at(size_t(offset / PAGE)), 200));
    }

private:
    const std::vector<QByteArray> &m_pages;
};

// Counts the announced pages, one per answered request: 200 for 10000 assets, 20 for 1000.
class SuccessCounter final : public Mediator
{
public:
    SuccessCounter() : Mediator(QStringLiteral("benchCounter")) {}
    QStringList listNotificationInterests() const override { return {Constants::GET_DIRECTORY_CONTENTS_SUCCESS}; }
    void handleNotification(const Notification &) override { ++count; }
    int count = 0;
};

// The whole folder, page by page, through the proxy into the live folder the client holds.
std::shared_ptr<FolderVO> ingestThroughProxy(Facade *facade, const std::shared_ptr<SuccessCounter> &counter)
{
    auto folder = FolderVO::create();
    folder->setHref(FOLDER_HREF);
    AssetCache::instance().addAsset(folder);
    // A new proxy for each pass, removed again below, so that no pass starts with the state of an
    // earlier one.
    auto proxy = std::make_shared<DirectoryContentsProxy>();
    facade->registerProxy(proxy);
    counter->count = 0;
    // Each page has been answered by the time the call returns, so the pages arrive in order and
    // the count is complete when the loop ends.
    for (int offset = 0; offset < g_assets; offset += PAGE)
        proxy->loadDirectoryContents(folder, offset, {}, PAGE, true, QStringLiteral("all"), QStringLiteral("name"));
    facade->removeProxy(DirectoryContentsProxy::NAME);
    return folder;
}

// Starts a new reader for each page, so the baseline also pays the set-up of every document. One
// malformed page makes the whole result -1.
qint64 barePasses(const std::vector<QByteArray> &pages)
{
    qint64 attributes = 0;
    for (const QByteArray &page : pages) {
        const qint64 n = barePass(page);
        if (n < 0)
            return -1;
        attributes += n;
    }
    return attributes;
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv);
    QCoreApplication app(argc, argv);
    // Has to come before generateReply, which is given the count.
    g_assets = run.pick(10000, 1000);
    g_runs = run.pick(7, 1);
    const QByteArray bytes = generateReply(g_assets);

    QList<double> bare, ours;
    // Inside this loop the counter hides the BenchRun of the same name.
    for (int run = 0; run < g_runs; ++run) {
        QElapsedTimer t;
        t.start();
        if (barePass(bytes) < 0)
            return 1;
        bare.append(t.nsecsElapsed() / 1e6);

        t.restart();
        auto folder = ingest(bytes);
        // Read before the checks and the clean-up, so neither is in the figure.
        ours.append(t.nsecsElapsed() / 1e6);
        // The cache must hold the children and their folder, 10001 entries for 10000 assets. One
        // more would mean that the reply's root became a second folder.
        if (!folder || folder->loadedChildren() != g_assets || AssetCache::instance().count() != g_assets + 1) {
            std::fprintf(stderr, "ingest gave %lld children\n", folder ? (long long)folder->loadedChildren() : -1LL);
            return 1;
        }
        // Both the local reference and the cache have to let go, or the next run would merge into
        // records that exist already and the count above would be off.
        folder.reset();
        AssetCache::instance().dispose();
    }

    // Gives the pages freed by the timed runs back to the system. Otherwise the next ingest could
    // reuse them and the resident size would grow by less than the result takes.
    malloc_trim(0);
    const long rssBefore = BenchStats::residentBytes();
    const size_t heapBefore = heapInUse();
    auto folder = ingest(bytes);
    // Trimmed again with the folder still held, so that pages used only while parsing do not count
    // as kept.
    malloc_trim(0);
    const long rssAfter = BenchStats::residentBytes();
    const size_t heapAfter = heapInUse();

    const double textPerAsset = double(bytes.size()) / g_assets;
    const double rssPerAsset = double(rssAfter - rssBefore) / g_assets;
    const double heapPerAsset = double(heapAfter - heapBefore) / g_assets;
    const double bareMs = BenchStats::median(bare), oursMs = BenchStats::median(ours);

    std::printf("folder_ingest: %d assets, %lld bytes of XML (%.0f bytes per asset)\n", g_assets,
                (long long)bytes.size(), textPerAsset);
    std::printf("  time   bare QXmlStreamReader pass %8.2f ms | parse+records+map+merge %8.2f ms | ratio %.2fx (target "
                "<= %.0fx)\n",
                bareMs, oursMs, oursMs / bareMs, TIME_TARGET);
    std::printf("  memory resident %8.0f bytes/asset (%.2fx text) | heap in use %8.0f bytes/asset (%.2fx text) (target "
                "<= %.0fx)\n",
                rssPerAsset, rssPerAsset / textPerAsset, heapPerAsset, heapPerAsset / textPerAsset, MEMORY_TARGET);
    // Only the time and the heap decide; the resident figure is just printed. Medians of 20 ms and
    // 39 ms give 1.95 and pass, 1600 heap bytes on 420 bytes of text give 3.81 and pass.
    bool met = oursMs / bareMs <= TIME_TARGET && heapPerAsset / textPerAsset <= MEMORY_TARGET;
    // Noted now because the folder is released on the next line, while the exit code is chosen at
    // the end.
    const bool single = folder != nullptr;
    folder.reset();
    AssetCache::instance().dispose();

    // Through the proxy, in pages of the screens' size.
    std::vector<QByteArray> pages;
    qint64 pageBytes = 0;
    for (int offset = 0; offset < g_assets; offset += PAGE) {
        // Built ahead of the timing, each page declaring the full folder's count.
        pages.push_back(generateReply(PAGE, offset, g_assets));
        pageBytes += pages.back().size();
    }
    XmlElement::Ptr userElement = XmlElement::create(u"user");
    userElement->setAttribute(u"username", QStringLiteral("bench"));
    userElement->setAttribute(u"href", QStringLiteral("/api/2.0/rest/accounts/users/bench"));
    ModuleShell::getInstance()->setUser(std::make_shared<UserVO>(userElement));
    // Has to be in place before the first load through the proxy, which is then answered from
    // memory.
    Marvoss::setInstance(std::make_shared<PageServer>(pages));
    Facade *facade = Facade::getInstance(QStringLiteral("bench"));
    auto counter = std::make_shared<SuccessCounter>();
    facade->registerMediator(counter);

    QList<double> barePaged, proxied;
    for (int run = 0; run < g_runs; ++run) {
        QElapsedTimer t;
        t.start();
        if (barePasses(pages) < 0)
            return 1;
        barePaged.append(t.nsecsElapsed() / 1e6);

        t.restart();
        auto paged = ingestThroughProxy(facade, counter);
        proxied.append(t.nsecsElapsed() / 1e6);
        // A page that was merged but not announced, or the reverse, fails here as well as a wrong
        // number of children.
        if (paged->loadedChildren() != g_assets || counter->count != g_assets / PAGE
            || AssetCache::instance().count() != g_assets + 1) {
            std::fprintf(stderr, "paged ingest gave %lld children and %d notifications\n", (long long)paged->loadedChildren(),
                         counter->count);
            return 1;
        }
        paged.reset();
        AssetCache::instance().dispose();
    }

    malloc_trim(0);
    const long pagedRssBefore = BenchStats::residentBytes();
    const size_t pagedHeapBefore = heapInUse();
    auto paged = ingestThroughProxy(facade, counter);
    malloc_trim(0);
    const long pagedRssAfter = BenchStats::residentBytes();
    const size_t pagedHeapAfter = heapInUse();

    // Slightly more than in the single reply, as the XML header and the folder element are
    // repeated for every 50 assets.
    const double pageTextPerAsset = double(pageBytes) / g_assets;
    const double pagedRssPerAsset = double(pagedRssAfter - pagedRssBefore) / g_assets;
    const double pagedHeapPerAsset = double(pagedHeapAfter - pagedHeapBefore) / g_assets;
    const double barePagedMs = BenchStats::median(barePaged), proxiedMs = BenchStats::median(proxied);
    std::printf(
        "folder_ingest through DirectoryContentsProxy: %d pages of %d, %lld bytes of XML (%.0f bytes per asset)\n",
        g_assets / PAGE, PAGE, (long long)pageBytes, pageTextPerAsset);
    std::printf("  time   bare QXmlStreamReader passes %8.2f ms | checks+parse+records+map+merge+notify %8.2f ms | "
                "ratio %.2fx (target <= %.0fx)\n",
                barePagedMs, proxiedMs, proxiedMs / barePagedMs, TIME_TARGET);
    std::printf("  memory resident %8.0f bytes/asset (%.2fx text) | heap in use %8.0f bytes/asset (%.2fx text) (target "
                "<= %.0fx)\n",
                pagedRssPerAsset, pagedRssPerAsset / pageTextPerAsset, pagedHeapPerAsset,
                pagedHeapPerAsset / pageTextPerAsset, MEMORY_TARGET);
    // Combined with the first result, so a miss in either half fails the benchmark.
    met = met && proxiedMs / barePagedMs <= TIME_TARGET && pagedHeapPerAsset / pageTextPerAsset <= MEMORY_TARGET;

    facade->removeMediator(counter->getMediatorName());
    Facade::removeCore(QStringLiteral("bench"));
    // Drops the server while the pages it refers to still exist.
    Marvoss::setInstance(nullptr);
    // Exit code 2 stands for a memory pass without a folder; a failed parse or check has already
    // returned 1.
    if (!single || !paged)
        return 2;
    return run.finish(met);
}
