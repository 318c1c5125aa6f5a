#pragma once

#include "model/FolderVO.h"
#include "ui/pictures/FolderThumbnailLayoutProperties.h"
#include "ui/pictures/OvImageSource.h"

#include <QList>
#include <QMetaObject>
#include <QPixmap>
#include <QWidget>

#include <optional>

class IContentLoader;
class OvFillImage;
class QLabel;

// The picture of a folder: an open folder with up to two of its children standing in it.
// Layers, bottom to top: the folder's back (`folderBackImage`), the first child's picture
// (`thumb1` in `thumbnail1View`), the second's (`thumb2` in `thumbnail2View`), the folder's
// front (`folderFrontImage`). A child folder shows as a closed folder (a phone for one named
// exactly "iPhone"), any other child as its thumbnail; a slot whose entry is missing or not
// loaded yet is hidden. The slots follow the folder's child list as its pages arrive.
//
// Geometry (from the layout record of the size): the children stand as two prints in the
// folder, each cut by its view (the mask) at the folder's front.
class FolderThumbnailImage : public QWidget
{
    Q_OBJECT

public:
    static inline const QString SIZE_SMALL = QStringLiteral("small");
    static inline const QString SIZE_MEDIUM = QStringLiteral("medium");

    static constexpr int SMALL_WIDTH = 80;
    static constexpr int SMALL_HEIGHT = 80;
    static constexpr int MEDIUM_WIDTH = 230;
    static constexpr int MEDIUM_HEIGHT = 230;
    static constexpr int THUMB_SMALL_WIDTH = 65;
    static constexpr int THUMB_SMALL_HEIGHT = 65;
    static constexpr int THUMB_MEDIUM_WIDTH = 200;
    static constexpr int THUMB_MEDIUM_HEIGHT = 200;
    static constexpr int THUMB_1_SMALL_X = 5;
    static constexpr int THUMB_1_MEDIUM_X = 30;
    static constexpr int THUMB_2_SMALL_X = 0;
    static constexpr int THUMB_2_MEDIUM_X = 0;
    static constexpr int THUMB_SMALL_Y = 5;
    static constexpr int THUMB_MEDIUM_Y = 25;
    static constexpr int THUMB_1_SMALL_MASK_WIDTH = 40;
    static constexpr int THUMB_1_MEDIUM_MASK_WIDTH = 140;
    static constexpr int THUMB_2_SMALL_MASK_WIDTH = 50;
    static constexpr int THUMB_2_MEDIUM_MASK_WIDTH = 150;
    static constexpr int THUMB_1_SMALL_MASK_X = 20;
    static constexpr int THUMB_1_MEDIUM_MASK_X = 60;
    static constexpr int THUMB_2_SMALL_MASK_X = 30;
    static constexpr int THUMB_2_MEDIUM_MASK_X = 80;
    static constexpr int THUMB_MASK_Y = 0;

    explicit FolderThumbnailImage(QWidget *parent = nullptr);
    ~FolderThumbnailImage() override;

    const std::shared_ptr<FolderVO> &source() const { return m_source; }
    void setSource(const std::shared_ptr<FolderVO> &folder);
    const QString &size() const { return m_size; }
    void setSize(const QString &size);
    // Where the child thumbnails load from; null: the application's content cache.
    void setContentLoader(IContentLoader *loader);

    // The picture of child slot 1 (2): none, a picture or a thumbnail URL. Shows the slot's
    // view exactly when there is one. The index is not read.
    OvImageSource getThumb1(const std::shared_ptr<FolderVO> &folder, int index = 0);
    OvImageSource getThumb2(const std::shared_ptr<FolderVO> &folder, int index = 1);

    QWidget *thumbnail1View() const { return m_views[0]; }
    QWidget *thumbnail2View() const { return m_views[1]; }
    OvFillImage *thumb1() const { return m_thumbs[0]; }
    OvFillImage *thumb2() const { return m_thumbs[1]; }
    QLabel *folderBackImage() const { return m_back; }
    QLabel *folderFrontImage() const { return m_front; }

    // The pictures the control carries.
    QPixmap folderBackSmall() const;
    QPixmap folderBackMedium() const;
    QPixmap folderFrontSmall() const;
    QPixmap folderFrontMedium() const;
    QPixmap folderClosedIconSmall() const;
    QPixmap folderClosedIconMedium() const;
    QPixmap iPhoneIcon() const;

    static std::optional<FolderThumbnailLayoutProperties> getThumbnailLayoutProperties(const QString &size);

    QSize sizeHint() const override;

Q_SIGNALS:
    void sourceChanged();
    void sizeChanged();

private:
    OvImageSource slotPicture(const std::shared_ptr<FolderVO> &folder, int slot);
    QPixmap getSubFolderClosedIcon(const QString &size) const;
    QList<QPixmap> getFolderImages(const QString &size) const;
    void updateSlots();
    void updateLayers();
    void watch(const std::shared_ptr<FolderVO> &folder);

    std::shared_ptr<FolderVO> m_source;
    QString m_size;
    QLabel *m_back;
    QLabel *m_front;
    QWidget *m_views[2];
    OvFillImage *m_thumbs[2];
    QList<QMetaObject::Connection> m_watching;
};
