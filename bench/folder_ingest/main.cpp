// Ingest of one large folder reply: parse -> records -> identity map -> merged page, against
// a bare QXmlStreamReader pass over the same bytes, and the memory the result keeps per
// asset against the reply's text per asset.
#include "model/AssetCache.h"
#include "model/FolderVO.h"
#include "platform/XmlElement.h"
#include "shell/ToolBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QXmlStreamReader>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int ASSETS = 10000;
constexpr int RUNS = 7;

QByteArray generateReply(int count)
{
    QByteArray out;
    out.reserve(count * 420);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += QStringLiteral("<file type=\"folder\" name=\"Holiday 2011\" path=\"/MyLibrary/Photos/Holiday 2011\" "
                          "href=\"/api/2.0/rest/file/MyLibrary/Photos/Holiday%202011\" "
                          "parentHref=\"/api/2.0/rest/file/MyLibrary/Photos\" nbFiles=\"%1\" nbFolders=\"0\" "
                          "nbFilteredAssets=\"%1\" mediafilter=\"all\" folderfilter=\"false\" sort=\"name\" "
                          "mtime=\"1311000000\" assetsOffset=\"0\">\n")
               .arg(count)
               .toUtf8();
    static const char *const kinds[] = {"image", "image", "image", "audio", "video", "document"};
    for (int i = 0; i < count; ++i) {
        const char *type = kinds[i % 6];
        QString line = QStringLiteral("  <file type=\"%1\" name=\"IMG_%2.jpg\" path=\"/MyLibrary/Photos/Holiday 2011/IMG_%2.jpg\" "
                                      "href=\"/api/2.0/rest/file/MyLibrary/Photos/Holiday%202011/IMG_%2.jpg\" "
                                      "parentHref=\"/api/2.0/rest/file/MyLibrary/Photos/Holiday%202011\" "
                                      "size=\"%3\" mtime=\"13110%4\" mimeType=\"image/jpeg\" format=\"jpg\" ")
                           .arg(QLatin1String(type))
                           .arg(i, 5, 10, QLatin1Char('0'))
                           .arg(1000000 + i * 37)
                           .arg(i, 5, 10, QLatin1Char('0'));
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

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

size_t heapInUse()
{
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}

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
    return ToolBox::buildAssetVO(root, 0);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray bytes = generateReply(ASSETS);

    std::vector<double> bare, ours;
    for (int run = 0; run < RUNS; ++run) {
        QElapsedTimer t;
        t.start();
        if (barePass(bytes) < 0)
            return 1;
        bare.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        auto folder = ingest(bytes);
        ours.push_back(t.nsecsElapsed() / 1e6);
        if (!folder || folder->loadedChildren() != ASSETS || AssetCache::instance().count() != ASSETS + 1) {
            std::fprintf(stderr, "ingest gave %lld children\n", folder ? (long long)folder->loadedChildren() : -1LL);
            return 1;
        }
        folder.reset();
        AssetCache::instance().dispose();
    }

    malloc_trim(0);
    const long rssBefore = residentBytes();
    const size_t heapBefore = heapInUse();
    auto folder = ingest(bytes);
    malloc_trim(0);
    const long rssAfter = residentBytes();
    const size_t heapAfter = heapInUse();

    const double textPerAsset = double(bytes.size()) / ASSETS;
    const double rssPerAsset = double(rssAfter - rssBefore) / ASSETS;
    const double heapPerAsset = double(heapAfter - heapBefore) / ASSETS;
    const double bareMs = median(bare), oursMs = median(ours);

    std::printf("folder_ingest: %d assets, %lld bytes of XML (%.0f bytes per asset)\n", ASSETS,
                (long long)bytes.size(), textPerAsset);
    std::printf("  time   bare QXmlStreamReader pass %8.2f ms | parse+records+map+merge %8.2f ms | ratio %.2fx (target <= 2x)\n",
                bareMs, oursMs, oursMs / bareMs);
    std::printf("  memory resident %8.0f bytes/asset (%.2fx text) | heap in use %8.0f bytes/asset (%.2fx text) (target <= 4x)\n",
                rssPerAsset, rssPerAsset / textPerAsset, heapPerAsset, heapPerAsset / textPerAsset);
    return folder ? 0 : 1;
}
