/*
 * Turns a search reply into a results record and passes it on with the progress flag. The building
 * is static and uses no member, so it also works without a request.
 */
#include "remote/SearchResponder.h"

#include "model/SearchResultsVO.h"
#include "remote/ToolBox.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSearchResponder, "common.remote.SearchResponder", QtCriticalMsg)

SearchResponder::SearchResponder(QString keywords, bool showProgress, SuccessCallback success, FaultCallback fault)
    : MarvossResponder(std::move(success), std::move(fault)),
      m_keywords(std::move(keywords)),
      m_showProgress(showProgress)
{
}

// The root must not be null; it is read without a check.
std::shared_ptr<SearchResultsVO> SearchResponder::buildResults(const XmlElement::Ptr &root)
{
    const std::shared_ptr<AssetList> found = ToolBox::buildAssets(root->childrenNamed(u"file"));
    auto results = std::make_shared<SearchResultsVO>(found->storedItems());
    results->setHref(root->attribute(u"href"));
    // The query comes from the reply, whereas a fault gives back the keywords stored at
    // construction.
    results->setQuery(root->attribute(u"keywords"));
    // Any text counts, "false" included.
    results->setMoreResults(!root->attributeIsEmpty(u"moreResults"));
    return results;
}

void SearchResponder::onSuccess(const XmlElement::Ptr &document)
{
    succeed(buildResults(document), m_showProgress);
}

void SearchResponder::onFault(const MarvossErrors &errors)
{
    // The temporary copy keeps the callback's argument independent of the member.
    fail(errors, QString(m_keywords), m_showProgress);
}
