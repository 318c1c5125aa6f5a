/*
 * Keeps a hash from href to shared node and keeps it in step with the nodes. Registration and
 * removal share one walk over a node and, on request, its loaded descendants. Registration also
 * sets a flag on the node, and AssetVO::setHref checks that flag before reporting a changed href
 * here, so that the entry moves to the new key.
 */
#include "model/AssetCache.h"

#include "model/AlbumVO.h"
#include "model/FolderVO.h"

#include <QLoggingCategory>

#include <unordered_set>

Q_LOGGING_CATEGORY(lcAssetCache, "common.model.vo.AssetCache", QtCriticalMsg)

AssetCache &AssetCache::instance()
{
    static AssetCache cache;
    return cache;
}

AssetVO::Ptr AssetCache::getAsset(const QString &href) const
{
    if (href.isEmpty())
        return nullptr;
    return m_assets.value(href);
}

template<class Visit>
void AssetCache::walk(const AssetVO::Ptr &root, bool recursive, Visit visit)
{
    if (!root)
        return;
    visit(root);
    if (!recursive)
        return;
    // Iterative, and each node once: a node may stand in several lists.
    std::vector<AssetVO::Ptr> stack{root};
    std::unordered_set<const AssetVO *> seen{root.get()};
    while (!stack.empty()) {
        const AssetVO::Ptr node = stack.back();
        stack.pop_back();
        // Only folders and albums are descended into; a node of another kind is visited itself,
        // but its children are not.
        if (!dynamic_cast<const FolderVO *>(node.get()) && !dynamic_cast<const AlbumVO *>(node.get()))
            continue;
        for (const AssetVO::Ptr &child : node->getAllLoadedChildren()) {
            if (seen.insert(child.get()).second) {
                visit(child);
                stack.push_back(child);
            }
        }
    }
}

void AssetCache::addAsset(const AssetVO::Ptr &node, bool recursive)
{
    walk(node, recursive, [this](const AssetVO::Ptr &n) {
        // Backup nodes live outside the map: one must never answer for a content node.
        if (!n->usesIdentityMap()) {
            qCDebug(lcAssetCache) << "backup node not registered";
            return;
        }
        const QString href = n->href();
        if (href.isEmpty()) {
            qCDebug(lcAssetCache) << "node without href not registered";
            return;
        }
        // While this is set, setHref reports a new href to hrefChanged; removeAsset clears it
        // again.
        n->m_cacheListening = true;
        m_assets.insert(href, n);
    });
}

void AssetCache::removeAsset(const AssetVO::Ptr &node, bool recursive)
{
    walk(node, recursive, [this](const AssetVO::Ptr &n) {
        n->m_cacheListening = false;
        m_assets.remove(n->href());
    });
}

void AssetCache::hrefChanged(AssetVO *node, const QString &oldHref, const QString &newHref)
{
    // Another node may have taken over the old key since; its entry must stay, so the held pointer
    // is compared as well.
    const auto it = m_assets.find(oldHref);
    if (it == m_assets.end() || it.value().get() != node)
        return;
    // Taken before the erase, which would otherwise drop the map's hold on the node while its own
    // setHref is still running.
    AssetVO::Ptr held = it.value();
    m_assets.erase(it);
    if (!newHref.isEmpty())
        m_assets.insert(newHref, std::move(held));
}

void AssetCache::dispose()
{
    // The nodes may outlive the map in other holders; they stay as they are.
    m_assets.clear();
}
