#pragma once

#include "remote/MarvossResponder.h"

class SearchResultsVO;

// The answer of a search: the shared nodes of the reply root's `file` children, in order,
// with the search's href, keywords and more-results flag, beside the show-progress flag. A
// failure gives the errors, the keywords and the flag.
class SearchResponder final : public MarvossResponder<IMarvoss::SearchSuccess, IMarvoss::SearchFault>
{
public:
    SearchResponder(QString keywords, bool showProgress, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void onFault(const MarvossErrors &errors) override;

    // The results over a search reply's root.
    static std::shared_ptr<SearchResultsVO> buildResults(const XmlElement::Ptr &root);

private:
    QString m_keywords;
    bool m_showProgress;
};
