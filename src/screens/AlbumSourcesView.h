#pragma once

#include "services/AlbumsProxy.h"
#include "ui/frame/OvView.h"

class OvList;
class QLabel;
class Spinner;
class UserAlbumVO;

// The album owners: one row per owner of the signed-in user's gallery with the number of
// their albums, then the owner of all albums. The screen's data is that listing, set by its
// mediator; a tap on a row raises albumSourceSelected.
//
// Portrait lists the owners in rows, landscape in tiles.
class AlbumSourcesView : public OvView
{
    Q_OBJECT

public:
    static inline const QString ALBUM_SOURCE_SELECTED = QStringLiteral("albumSourceSelected");

    Q_INVOKABLE explicit AlbumSourcesView(QWidget *parent = nullptr);

    // A listing (UserAlbumList), or none: no row.
    void setData(const QVariant &data) override;
    std::shared_ptr<UserAlbumList> listing() const;
    // The owner the user chose; null before a choice.
    std::shared_ptr<UserAlbumVO> selectedSource() const;

    OvList *albumSourcesList() const { return m_albumSourcesList; }
    Spinner *loadingAnimation() const { return m_loadingAnimation; }
    // The spinner turns and shows only while the listing is awaited.
    void startLoading();
    void stopLoading();
    bool isLandscape() const { return m_landscape; }

Q_SIGNALS:
    void albumSourceSelected();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyOrientation();

    OvList *m_albumSourcesList;
    Spinner *m_loadingAnimation;
    QLabel *m_label;
    bool m_landscape = false;
};
