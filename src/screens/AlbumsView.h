#pragma once

#include "ui/frame/LoadingOverlay.h"
#include "ui/frame/OvView.h"

class AlbumVO;
class OvList;
class QGraphicsOpacityEffect;
class QLabel;
class Spinner;
class UserAlbumVO;

// The albums of one owner (or of all owners) as tiles. The screen's data is the owner's
// record (UserAlbumVO); a tap on a tile raises albumSelected. While its mediator waits for a
// refresh, the list is dimmed under a loading overlay with a spinner.
//
// Portrait lists the tiles one below the other, landscape side by side.
class AlbumsView : public OvView
{
    Q_OBJECT

public:
    static inline const QString ALBUM_SELECTED = QStringLiteral("albumSelected");
    static constexpr int PORTRAIT_TILE_HEIGHT = 250;
    static constexpr int LANDSCAPE_TILE_WIDTH = 300;

    Q_INVOKABLE explicit AlbumsView(QWidget *parent = nullptr);

    void setData(const QVariant &data) override;
    // The data as an owner's record; null when it is anything else.
    std::shared_ptr<UserAlbumVO> albumsSource() const;
    // The album the user chose; null before a choice.
    std::shared_ptr<AlbumVO> selectedAlbum() const;

    OvList *albumsList() const { return m_albumsList; }
    LoadingOverlay *loadingView() const { return m_loadingView; }
    Spinner *loadingAnimation() const { return m_loadingView->animation(); }
    // Shown: the list at alpha 0.2 under the overlay, the spinner turning. Hidden: the list
    // at alpha 1, no overlay, the spinner still.
    void showLoadingIndicator();
    void hideLoadingIndicator();
    double listAlpha() const;
    bool isLandscape() const { return m_landscape; }

Q_SIGNALS:
    void albumSelected();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyOrientation();

    OvList *m_albumsList;
    QGraphicsOpacityEffect *m_listOpacity;
    LoadingOverlay *m_loadingView;
    QLabel *m_label;
    bool m_landscape = false;
};
