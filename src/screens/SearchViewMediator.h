#pragma once

#include "model/AssetVO.h"
#include "ui/frame/OvViewMediator.h"

#include <QList>
#include <QMetaObject>

#include <memory>

class SearchResultsVO;
class SearchView;

// Drives the search screen: sends the typed query (at least three characters, not the query
// of the answer on show), takes every search answer while registered, narrows the kept
// answer by the chosen media filter on this side, and opens the chosen result by its type.
// It keeps no state of its own: the answer and the id of its filter live in the screen data.
class SearchViewMediator : public OvViewMediator
{
public:
    static inline const QString NAME = QStringLiteral("searchViewMediator");

    explicit SearchViewMediator(OvView *view);

    QStringList listNotificationInterests() const override;
    void handleNotification(const Notification &notification) override;

    // The client-side filter of a filter id; an unknown id keeps every result.
    static AssetList::FilterFunction getMediaFilterFunction(const QString &filterId);
    // Narrows the results' view to the filter and records its id on them; the results lose
    // nothing.
    static void applyMediaFilterToSearchResults(const std::shared_ptr<SearchResultsVO> &results,
                                                const QString &filterId);

protected:
    void handleViewActivate() override;
    void handleViewDeactivate() override;

private:
    SearchView *searchView() const;
    void onPerformSearch();
    void onAssetSelected();
    void onSearchFilterChange();
    void onSearchSuccess(const std::shared_ptr<SearchResultsVO> &results);
    void onSearchFault();
    void showDocView(const AssetVO::Ptr &asset);

    QList<QMetaObject::Connection> m_viewEvents;
};
