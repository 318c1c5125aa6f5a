#pragma once

#include "common/MarvossError.h"
#include "platform/XmlElement.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AdVO;
class AlbumTheme;
class AssetVO;
class ContactVO;
class JobVO;
class LogVO;
class StorageDeviceVO;
class ICollectionView;
template<class T> class ArrayCollection;
class MediaSourceVO;
class ModuleVO;

// Shared static functions: URLs, parsers, formatters and the error builders.
//
// URLs stay text from end to end: a device URL is sent byte for byte as buildURL wrote it,
// and the image caches key files by that text.
class ToolBox
{
public:
    using QueryPair = std::pair<QString, QString>; // key, value
    using QueryPairs = QList<QueryPair>;

    static inline const QString URL_PARAMS_START = QStringLiteral("?");
    static inline const QString URL_PARAMS_DELIM = QStringLiteral("&");
    static inline const QString URL_PARAMS_VALUE = QStringLiteral("=");
    static constexpr int URL_PARAM_KEY = 0;
    static constexpr int URL_PARAM_VALUE = 1;
    static inline const QString CSV_DELIM = QStringLiteral(",");
    static inline const QString VARODADI_ID = QStringLiteral("VARODADIID");

    // What buildURL reads of the session: the device base URL and the session id, if one is held.
    struct UrlContext
    {
        QString baseUrl;
        QString sessionId;
        bool hasSession = false;
    };
    using UrlContextProvider = std::function<UrlContext()>;
    // Installed by the shell state service; without one, paths stay relative and no session is added.
    static void setUrlContextProvider(UrlContextProvider provider);
    static UrlContext urlContext();

    // Where the session id may go. The id is a credential for the device: DeviceOnly adds it
    // only to URLs on the device's own origin (a relative path, or the base URL's scheme, host
    // and port). AnyHost is for the portal sign-in, which carries it by protocol.
    enum class SessionScope { None, DeviceOnly, AnyHost };

    static QString buildURL(const QString &path, const QueryPairs &pairs = {}, bool addSessionId = true);
    static QString buildURL(const QString &path, const QueryPairs &pairs, SessionScope scope);
    static QString removeVarodadiIDFromURL(const QString &url);
    // True when the URL is relative or has the scheme, host and port of the base URL.
    static bool isSameOrigin(const QString &url, const QString &baseUrl);

    // Opens the URL outside the application (the system browser) in the named window.
    static void goToURL(const QString &url, const QString &window);
    using UrlOpener = std::function<void(const QString &url, const QString &window)>;
    // Replaces how goToURL opens URLs (tests); null restores the system browser.
    static void setUrlOpener(UrlOpener opener);

    static QString buildQueryParamHref(const QString &url);
    static QString exportCSV(const QStringList &texts);
    static QString buildFullURL(const QString &url);

    static QString convertSize(const QString &size, bool rounded = false);
    static QString convertDiskSize(const QString &size);
    static QString convertDuration(const QString &seconds);
    static QString formatDuration(double seconds);
    static QString formatDurationShort(double seconds);
    static QString convertDateForService(const QDate &date);
    static QString convertType(const QString &type);

    static bool parseBoolean(const QString &text);
    static QDateTime parseDate(const QString &unixSeconds);
    static QString serializeDate(const QDateTime &date);

    // The first empty slot in [start, start + count) of the view; for a filtered view the
    // range is taken in the list beneath it from the item at start, and the index returned
    // is one of that list. -1 when the range holds none or start lies outside the view.
    static double firstNullItemIndex(double start, double count, const ICollectionView &view);

    // One error per direct `error` child of the element, in document order.
    static MarvossErrors buildMarvossErrors(const XmlElement::Ptr &reply);
    static bool hasErrors(const MarvossErrors &errors, const QList<std::int32_t> &codes);

    // The node for a `file` element. With the cache, an href already registered answers the
    // registered node with the element merged into it (a page from start on); otherwise the
    // new node is registered. Null for an element of no known kind.
    static std::shared_ptr<AssetVO> buildAssetVO(const XmlElement::Ptr &element, std::int32_t start = 0,
                                                 bool useCache = true);
    // A new list with buildAssetVO's answer (cache on) for each element, in order; elements of
    // no known kind are left out.
    static std::shared_ptr<ArrayCollection<AssetVO>> buildAssets(const std::vector<XmlElement::Ptr> &elements);

    // Record builders. Each takes the elements in document order and gives one record per
    // element; absent attributes read as empty texts.
    static QList<std::shared_ptr<MediaSourceVO>> buildMediaSources(const std::vector<XmlElement::Ptr> &elements);
    static QList<std::shared_ptr<ModuleVO>> buildModules(const std::vector<XmlElement::Ptr> &elements);
    static QList<std::shared_ptr<ContactVO>> buildContacts(const std::vector<XmlElement::Ptr> &elements);
    static QList<std::shared_ptr<JobVO>> buildJobs(const std::vector<XmlElement::Ptr> &elements);
    static QList<std::shared_ptr<LogVO>> buildLogs(const std::vector<XmlElement::Ptr> &elements);
    // One theme per `theme` element below the element, at any depth, named in the locale.
    static QList<std::shared_ptr<AlbumTheme>> buildThemes(const XmlElement::Ptr &element, const QString &locale);
    static std::shared_ptr<AlbumTheme> buildTheme(const XmlElement::Ptr &element, const QString &locale);
    // A hidden advertisement for display="no", else a shown one from the content and link.
    static std::shared_ptr<AdVO> buildAd(const XmlElement::Ptr &element);
    // The permanent devices of the report, then its USB devices.
    static QList<std::shared_ptr<StorageDeviceVO>> buildStorageDevices(const XmlElement::Ptr &report);
    // The names of the signed-in user's sources other than external storage, joined by ", ";
    // null when there are none (or no user).
    static QString getMainStorageMediaSourcesNamesCSV();
    // The mount points of the device's partitions, joined by ", "; null when there are none.
    static QString getExternalStorageMountsCSV(const XmlElement::Ptr &device);

    // Queries over records.
    static std::shared_ptr<MediaSourceVO> getMediaSourceByID(const QList<std::shared_ptr<MediaSourceVO>> &sources,
                                                             const QString &id);
    static void convertXMLToFolderVOList(const XmlElement::Ptr &element, const std::shared_ptr<AssetVO> &folder);
    // "n files, m folders" for a folder, "n items" for an album; null for other assets.
    static QString buildContentsLabel(const AssetVO &asset, bool enclosed = true);
    static void installWMP();
    static void installQTP();
    static bool hasMediaSource(const std::vector<std::shared_ptr<AssetVO>> &assets);
    static bool hasExternalDrive(const std::vector<std::shared_ptr<AssetVO>> &assets);
    // Walking up from the asset: whether a folder on an external drive holds it, and that
    // folder's href.
    static std::pair<bool, QString> isExternalStorageChild(const AssetVO &asset);

    ToolBox() = delete;

private:
    static std::shared_ptr<AssetVO> instantiateAssetVO(const XmlElement::Ptr &element, bool caching);
};
