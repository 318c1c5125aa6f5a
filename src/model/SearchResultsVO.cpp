/*
 * Filters, finds and marks the results of a search, skipping null entries. The nodes are shared,
 * so marks set here are visible to their other holders too.
 */
#include "model/SearchResultsVO.h"

SearchResultsVO::SearchResultsVO(std::vector<AssetVO::Ptr> assets) : AssetList(std::move(assets)) {}

std::shared_ptr<AssetList> SearchResultsVO::filterAssetsByType(const QString &type, bool includeFolders) const
{
    std::vector<AssetVO::Ptr> kept;
    for (const AssetVO::Ptr &item : storedItems()) {
        if (!item)
            continue;
        const QString t = item->type();
        // Asking for the folder type itself finds folders even when includeFolders is false.
        if (t == type || (includeFolders && t == AssetVO::FOLDER_TYPE))
            kept.push_back(item);
    }
    return std::make_shared<AssetList>(std::move(kept));
}

AssetVO::Ptr SearchResultsVO::findAssetByHref(const QString &href) const
{
    for (const AssetVO::Ptr &item : storedItems()) {
        // If two items have the same href, the first in stored order wins.
        if (item && item->href() == href)
            return item;
    }
    return nullptr;
}

void SearchResultsVO::initAssets()
{
    for (const AssetVO::Ptr &item : storedItems()) {
        // Takes the query as it stands now, so setQuery() must come first.
        if (item)
            item->setMatchedKeyword(m_query);
    }
}

void SearchResultsVO::clearAssets()
{
    for (const AssetVO::Ptr &item : storedItems()) {
        if (item) {
            item->setMatchedFields(QString());
            item->setMatchedKeyword(QString());
        }
    }
}
