#pragma once

#include "ui/frame/LoadingOverlay.h"
#include "ui/frame/OvView.h"

#include <QStringList>

#include <memory>

class OvList;
class QLabel;
class QLineEdit;
class QToolButton;
class SearchResultsVO;
class Spinner;

// The search screen: the query field in place of the title, the search button at the right,
// a bar of five media filters, and the kept results under the current filter. Its data is
// the last answer (SearchResultsVO), which the navigator keeps while the screen is away.
//
// Portrait lists the results in one column, landscape in a grid of tiles.
class SearchView : public OvView
{
    Q_OBJECT
    Q_PROPERTY(QString currentSearchFilter READ currentSearchFilter WRITE setCurrentSearchFilter NOTIFY
                   currentSearchFilterChanged)
    Q_PROPERTY(bool showLoadingIndicator READ showLoadingIndicator WRITE setShowLoadingIndicator NOTIFY
                   showLoadingIndicatorChanged)

public:
    static inline const QString PERFORM_SEARCH = QStringLiteral("performSearch");
    static inline const QString ASSET_SELECTED = QStringLiteral("assetSelected");
    // The media filters; each id is also the name of the event its button raises.
    static inline const QString SEARCH_ALL_MEDIA = QStringLiteral("searchAllMedia");
    static inline const QString SEARCH_PHOTO_MEDIA = QStringLiteral("searchPhotoMedia");
    static inline const QString SEARCH_MUSIC_MEDIA = QStringLiteral("searchMusicMedia");
    static inline const QString SEARCH_VIDEO_MEDIA = QStringLiteral("searchVideoMedia");
    static inline const QString SEARCH_DOCUMENT_MEDIA = QStringLiteral("searchDocumentMedia");
    static constexpr int MIN_QUERY_LENGTH = 3;

    Q_INVOKABLE explicit SearchView(QWidget *parent = nullptr);

    // The filter ids in the order of the bar.
    static QStringList searchFilters();

    QString currentSearchFilter() const { return m_currentSearchFilter; }
    void setCurrentSearchFilter(const QString &filter);
    bool showLoadingIndicator() const { return m_showLoadingIndicator; }
    // On: the loading prompt shows and its spinner turns; off: both stop.
    void setShowLoadingIndicator(bool show);
    // The screen data as search results; null while it holds none.
    std::shared_ptr<SearchResultsVO> currentSearchResults() const;
    void setCurrentSearchResults(const std::shared_ptr<SearchResultsVO> &results);
    void setData(const QVariant &data) override;

    // The query as sent: the field's text in lower case, blanks kept.
    QString searchQuery() const;
    // Puts the text in the query field, unless it holds that query already (in any case).
    void setQueryText(const QString &text);
    // The record the user chose in the list, or an invalid value.
    QVariant selectedItem() const;
    void clearSelection();
    bool isLandscape() const { return m_landscape; }

    QLineEdit *searchQueryInput() const { return m_searchQueryInput; }
    QToolButton *searchBtn() const { return m_searchBtn; }
    QToolButton *filterButton(const QString &filter) const;
    OvList *searchResultsList() const { return m_searchResultsList; }
    LoadingOverlay *loadingPrompt() const { return m_loadingPrompt; }
    Spinner *loadingAnimation() const { return m_loadingPrompt->animation(); }

Q_SIGNALS:
    void performSearch();
    void assetSelected();
    void searchAllMedia();
    void searchPhotoMedia();
    void searchMusicMedia();
    void searchVideoMedia();
    void searchDocumentMedia();
    void currentSearchFilterChanged();
    void showLoadingIndicatorChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFilterBar();
    void onPerformSearch();
    void onFilterClicked(const QString &filter);
    void updateFilterBar();
    void updatePrompts();
    void applyOrientation();

    QString m_currentSearchFilter = SEARCH_ALL_MEDIA;
    bool m_showLoadingIndicator = false;
    bool m_landscape = false;
    bool m_focusTaken = false;

    QLineEdit *m_searchQueryInput;
    QToolButton *m_searchBtn;
    QWidget *m_mediaFilterControls = nullptr;
    QList<QToolButton *> m_filterButtons;
    OvList *m_searchResultsList;
    QLabel *m_searchHint;
    QLabel *m_noResultsLabel;
    LoadingOverlay *m_loadingPrompt;
};
