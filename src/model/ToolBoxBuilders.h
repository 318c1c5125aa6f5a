#pragma once

#include "platform/XmlElement.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AdVO;
class AlbumTheme;
class AssetVO;
class ContactVO;
class JobVO;
class LogVO;
class MediaSourceVO;
class ModuleVO;
class StorageDeviceVO;
template<class T> class ArrayCollection;

// The ToolBox's record builders, which turn reply elements into records, and its queries
// over records.
namespace ToolBox {

// The node for a `file` element. With the cache, an href already registered answers the
// registered node with the element merged into it (a page from start on); otherwise the
// new node is registered. Null for an element of no known kind.
std::shared_ptr<AssetVO> buildAssetVO(const XmlElement::Ptr &element, std::int32_t start = 0, bool useCache = true);
// Merges a page reply of a folder or an album into its node: through the identity map when
// the node caches its children, else into the node itself. A page asked for from a start
// href lies where the reply's `assetsOffset` says (0 when it is no number); any other page
// at the offset asked for.
void mergePage(AssetVO &node, const XmlElement::Ptr &page, std::int32_t offset, const QString &startHref);
// A new list with buildAssetVO's answer (cache on) for each element, in order; elements of
// no known kind are left out.
std::shared_ptr<ArrayCollection<AssetVO>> buildAssets(const std::vector<XmlElement::Ptr> &elements);

// Record builders. Each takes the elements in document order and gives one record per
// element; absent attributes read as empty texts.
QList<std::shared_ptr<MediaSourceVO>> buildMediaSources(const std::vector<XmlElement::Ptr> &elements);
QList<std::shared_ptr<ModuleVO>> buildModules(const std::vector<XmlElement::Ptr> &elements);
QList<std::shared_ptr<ContactVO>> buildContacts(const std::vector<XmlElement::Ptr> &elements);
QList<std::shared_ptr<JobVO>> buildJobs(const std::vector<XmlElement::Ptr> &elements);
QList<std::shared_ptr<LogVO>> buildLogs(const std::vector<XmlElement::Ptr> &elements);
// One theme per `theme` element below the element, at any depth, named in the locale.
QList<std::shared_ptr<AlbumTheme>> buildThemes(const XmlElement::Ptr &element, const QString &locale);
std::shared_ptr<AlbumTheme> buildTheme(const XmlElement::Ptr &element, const QString &locale);
// A hidden advertisement for display="no", else a shown one from the content and link.
std::shared_ptr<AdVO> buildAd(const XmlElement::Ptr &element);
// The permanent devices of the report, then its USB devices.
QList<std::shared_ptr<StorageDeviceVO>> buildStorageDevices(const XmlElement::Ptr &report);
// The names of the signed-in user's sources other than external storage, joined by ", ";
// null when there are none (or no user).
QString getMainStorageMediaSourcesNamesCSV();
// The mount points of the device's partitions, joined by ", "; null when there are none.
QString getExternalStorageMountsCSV(const XmlElement::Ptr &device);

// Queries over records.
std::shared_ptr<MediaSourceVO> getMediaSourceByID(const QList<std::shared_ptr<MediaSourceVO>> &sources,
                                                  const QString &id);
void convertXMLToFolderVOList(const XmlElement::Ptr &element, const std::shared_ptr<AssetVO> &folder);
// "n files, m folders" for a folder, "n items" for an album; null for other assets.
QString buildContentsLabel(const AssetVO &asset, bool enclosed = true);
bool hasMediaSource(const std::vector<std::shared_ptr<AssetVO>> &assets);
bool hasExternalDrive(const std::vector<std::shared_ptr<AssetVO>> &assets);
// Walking up from the asset: whether a folder on an external drive holds it, and that
// folder's href.
std::pair<bool, QString> isExternalStorageChild(const AssetVO &asset);

} // namespace ToolBox
