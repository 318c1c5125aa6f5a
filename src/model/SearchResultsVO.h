#pragma once

#include "model/ArrayCollection.h"
#include "model/AssetVO.h"

// The answer of one search: the found nodes (the shared nodes of AssetCache) in the order of
// the reply, with the search's href, query and more-results flag. The search screen narrows
// it with a filter function and refresh().
class SearchResultsVO : public AssetList
{
public:
    explicit SearchResultsVO(std::vector<AssetVO::Ptr> assets = {});

    QString href() const { return m_href; }
    void setHref(const QString &v) { m_href = v; }
    QString query() const { return m_query; }
    void setQuery(const QString &v) { m_query = v; }
    bool moreResults() const { return m_moreResults; }
    void setMoreResults(bool v) { m_moreResults = v; }
    QString filterFunctionID() const { return m_filterFunctionID; }
    void setFilterFunctionID(const QString &v) { m_filterFunctionID = v; }

    // A new list of the items of that type, and of the folders when includeFolders is set,
    // in order; the results themselves do not change.
    std::shared_ptr<AssetList> filterAssetsByType(const QString &type, bool includeFolders = true) const;
    AssetVO::Ptr findAssetByHref(const QString &href) const;
    // Marks every item with the query as its matched keyword.
    void initAssets();
    // Clears the match marks of every item.
    void clearAssets();

private:
    QString m_href;
    QString m_query;
    bool m_moreResults = false;
    QString m_filterFunctionID;
};

Q_DECLARE_METATYPE(std::shared_ptr<SearchResultsVO>)
