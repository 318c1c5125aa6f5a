#pragma once

#include "model/AssetVO.h"
#include "ui/frame/LoadingOverlay.h"
#include "ui/frame/OvView.h"

#include <memory>

class FolderVO;
class OvList;
class QGraphicsOpacityEffect;
class Spinner;

// The media library: one folder tile per media source of the signed-in user, in the user's
// order. Portrait stacks the tiles, landscape sets them side by side. A refresh shows the
// loading overlay over the faded tiles until its answers are in.
//
// Screen data: the root folders, as the AssetList that the list shows.
class MediaSourcesView : public OvView
{
    Q_OBJECT

public:
    static inline const QString MEDIA_SOURCE_SELECTED = QStringLiteral("mediaSourceSelected");
    static constexpr double FADED_OPACITY = 0.2;

    Q_INVOKABLE explicit MediaSourcesView(QWidget *parent = nullptr);
    ~MediaSourcesView() override;

    void setData(const QVariant &data) override;
    // The root folders shown; null before the set-up has given them.
    std::shared_ptr<AssetList> rootFolders() const;
    // The tile the user chose, or null.
    std::shared_ptr<FolderVO> selectedSource() const;

    void showLoadingOverlay();
    void hideLoadingOverlay();
    bool isLoadingOverlayShown() const;

    OvList *mediaSourceList() const { return m_mediaSourceList; }
    LoadingOverlay *loadingView() const { return m_loadingView; }
    Spinner *loadingAnimation() const { return m_loadingView->animation(); }
    // The list's opacity: 1, or FADED_OPACITY under the overlay.
    double listOpacity() const;
    bool isLandscape() const { return m_landscape; }

Q_SIGNALS:
    void mediaSourceSelected();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyOrientation();

    OvList *m_mediaSourceList;
    QGraphicsOpacityEffect *m_fade;
    LoadingOverlay *m_loadingView;
    bool m_landscape = false;
};
