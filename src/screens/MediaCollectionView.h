#pragma once

#include "model/AssetVO.h"
#include "ui/frame/LoadingOverlay.h"
#include "ui/frame/OvView.h"

#include <QList>
#include <QStringList>

class OvList;
class QLabel;
class QToolButton;
class Spinner;

// The children of one folder or album (the screen data, shared through the identity map)
// under one of five media filters: photos as tiles, everything else as rows (a grid of
// tiles in landscape). A filter button sets the filter, then raises the event named by its
// id; a tap on an entry raises "assetSelected". The spinner runs while
// showingLoadingIndicator is set; the empty prompt shows for a listed collection without
// entries, the failure prompt in its place when the listing failed.
class MediaCollectionView : public OvView
{
    Q_OBJECT
    Q_PROPERTY(QString currentMediaFilter READ currentMediaFilter WRITE setCurrentMediaFilter NOTIFY currentMediaFilterChanged)
    Q_PROPERTY(bool showingLoadingIndicator READ showingLoadingIndicator WRITE setShowingLoadingIndicator NOTIFY
                   showingLoadingIndicatorChanged)

public:
    static inline const QString ASSET_SELECTED = QStringLiteral("assetSelected");
    static inline const QString SHOW_ALL_MEDIA = QStringLiteral("showAllMedia");
    static inline const QString SHOW_PHOTO_MEDIA = QStringLiteral("showPhotoMedia");
    static inline const QString SHOW_MUSIC_MEDIA = QStringLiteral("showMusicMedia");
    static inline const QString SHOW_VIDEO_MEDIA = QStringLiteral("showVideoMedia");
    static inline const QString SHOW_DOCUMENT_MEDIA = QStringLiteral("showDocumentMedia");

    // One filter: its id (the event its button raises), the server's filter value, the key of
    // its label, its button's name and pictures.
    struct MediaFilter
    {
        QString id;
        QString serverFilter;
        QString labelKey;
        QString buttonName;
        QString image;
        QString selectedImage;
    };
    // In the order of the filter bar.
    static const QList<MediaFilter> &mediaFilters();
    // The server filter of a filter id; empty for an unknown id.
    static QString serverFilterOf(const QString &filterId);

    Q_INVOKABLE explicit MediaCollectionView(QWidget *parent = nullptr);
    ~MediaCollectionView() override;

    void setData(const QVariant &data) override;
    // The folder or album shown; null when the data is neither.
    AssetVO::Ptr collection() const;

    QString currentMediaFilter() const { return m_currentMediaFilter; }
    void setCurrentMediaFilter(const QString &filterId);
    // The server filter of the current filter.
    QString getCurrentMediaFilter() const { return serverFilterOf(m_currentMediaFilter); }
    AssetVO::Ptr parentAsset() const { return m_parentAsset; }
    void setParentAsset(const AssetVO::Ptr &asset);
    bool showingLoadingIndicator() const { return m_showingLoadingIndicator; }
    void setShowingLoadingIndicator(bool showing);
    // The last listing of the collection failed: the failure prompt shows instead of the empty
    // one, until a load starts again.
    bool listingFailed() const { return m_listingFailed; }
    void setListingFailed(bool failed);

    // The tile list under the photo filter, else the row list.
    OvList *getCurrentListView() const;
    // The entry chosen in the current list; null for none or an empty slot.
    AssetVO::Ptr selectedAsset() const;
    void clearSelection();
    // Drops the thumbnail loads still queued in the shared content cache.
    void clearQueuedImageRequests();

    static QString getMediaFilterLabel(const QString &filterId);
    static QString getNoMediaLabel(const QString &filterId);
    // Under "all" the parent's files and folders, else the count and the filter's label.
    QString getSubTitle(int count, const QString &filterId) const;

    QWidget *mediaFilterControls() const { return m_mediaFilterControls; }
    QToolButton *filterButton(const QString &filterId) const;
    OvList *tileList() const { return m_tileList; }
    OvList *verticalList() const { return m_verticalList; }
    LoadingOverlay *loadingPrompt() const { return m_loadingPrompt; }
    Spinner *loadingAnimation() const { return m_loadingPrompt->animation(); }
    QLabel *noAssetsPrompt() const { return m_noAssetsPrompt; }
    QLabel *listingFailedPrompt() const { return m_listingFailedPrompt; }
    bool isLandscape() const { return m_landscape; }

Q_SIGNALS:
    void assetSelected();
    void showAllMedia();
    void showPhotoMedia();
    void showMusicMedia();
    void showVideoMedia();
    void showDocumentMedia();
    void currentMediaFilterChanged();
    void parentAssetChanged();
    void showingLoadingIndicatorChanged();

protected:
    void onViewDeactivate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildFilterBar();
    void onFilterClicked(const MediaFilter &filter);
    void onListSelection(OvList *list, int index);
    void watch(const AssetVO::Ptr &collection);
    void unwatch();
    void updateFilterButtons();
    void updateLists();
    void updatePrompts();
    void updateSubTitle();
    void applyOrientation();

    QString m_currentMediaFilter = SHOW_ALL_MEDIA;
    AssetVO::Ptr m_parentAsset;
    bool m_showingLoadingIndicator = false;
    bool m_listingFailed = false;
    bool m_landscape = false;
    AssetVO::Ptr m_watched;
    QList<QMetaObject::Connection> m_watching;

    QWidget *m_mediaFilterControls = nullptr;
    QList<QToolButton *> m_filterButtons;
    OvList *m_tileList;
    OvList *m_verticalList;
    LoadingOverlay *m_loadingPrompt;
    QLabel *m_noAssetsPrompt;
    QLabel *m_listingFailedPrompt;
};
