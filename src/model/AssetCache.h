#pragma once

#include "common/IDispose.h"
#include "model/AssetVO.h"

#include <QHash>
#include <QString>

// The identity map: one node per href for the whole program, so that every reply about a
// node of the device lands in the same object. It follows the href changes of the nodes it
// registered. Emptied at logout.
class AssetCache : public IDispose
{
public:
    static AssetCache &instance();

    AssetCache(const AssetCache &) = delete;
    AssetCache &operator=(const AssetCache &) = delete;

    // The node registered under exactly that href, or null. The empty href is never a key.
    AssetVO::Ptr getAsset(const QString &href) const;
    // Registers the node under its current href, replacing whatever was there; a node with an
    // empty href, and a backup node, is not registered. With recursive, also the loaded
    // children of folders and albums, to any depth.
    void addAsset(const AssetVO::Ptr &node, bool recursive = false);
    // Removes the entry under the node's current href, whatever node it holds.
    void removeAsset(const AssetVO::Ptr &node, bool recursive = false);
    qsizetype count() const { return m_assets.size(); }
    // Forgets every node.
    void dispose() override;

private:
    friend class AssetVO;
    AssetCache() = default;

    void hrefChanged(AssetVO *node, const QString &oldHref, const QString &newHref);
    template<class Visit>
    void walk(const AssetVO::Ptr &root, bool recursive, Visit visit);

    QHash<QString, AssetVO::Ptr> m_assets;
};
