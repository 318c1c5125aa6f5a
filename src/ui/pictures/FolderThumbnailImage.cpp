/*
 * Builds the folder picture from stacked layers and keeps two child pictures in step with the
 * folder's child list. The size name selects the folder pictures, the layout record and the
 * closed-folder icon; until a known name is set, the size hint is 0 by 0. setSource moves the list
 * connections to the new folder and setSize lays the layers out again. Both then call updateSlots,
 * which takes the pictures from getThumb1 and getThumb2, and these also show or hide the views.
 */
#include "ui/pictures/FolderThumbnailImage.h"

#include "ui/pictures/AssetIconFactory.h"
#include "ui/pictures/OvFillImage.h"
#include "ui/pictures/OvImage.h"
#include "ui/skins/OvPictures.h"

#include <QLabel>

namespace {
const QString BACK = QStringLiteral("images/icons/folderBack.svg");
const QString FRONT = QStringLiteral("images/icons/folderFront.svg");
const QString CLOSED = QStringLiteral("images/icons/folderClosed.svg");
const QString PHONE = QStringLiteral("images/icons/iPhone.svg");

QSize side(int width, int height)
{
    return QSize(width, height);
}
} // namespace

FolderThumbnailImage::FolderThumbnailImage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("folderThumbnailImage"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Siblings created later lie on top, so the order of creation here is the stacking order:
    // back, first view, second view, front.
    m_back = new QLabel(this);
    m_back->setObjectName(QStringLiteral("folderBackImage"));
    for (int i = 0; i < 2; ++i) {
        m_views[i] = new QWidget(this);
        m_views[i]->setObjectName(QStringLiteral("thumbnail%1View").arg(i + 1));
        // As a child of its view, the picture is clipped to the view's rectangle, which is how the
        // mask works.
        m_thumbs[i] = new OvFillImage(m_views[i]);
        m_thumbs[i]->setObjectName(QStringLiteral("thumb%1").arg(i + 1));
        m_views[i]->hide();
    }
    m_front = new QLabel(this);
    m_front->setObjectName(QStringLiteral("folderFrontImage"));
}

FolderThumbnailImage::~FolderThumbnailImage()
{
    // The list handlers use this object's members, so they are disconnected before the members are
    // destroyed; the QObject base would do it only afterwards.
    watch(nullptr);
}

QPixmap FolderThumbnailImage::folderBackSmall() const
{
    return OvPictures::get(BACK, side(SMALL_WIDTH, SMALL_HEIGHT));
}

QPixmap FolderThumbnailImage::folderBackMedium() const
{
    return OvPictures::get(BACK, side(MEDIUM_WIDTH, MEDIUM_HEIGHT));
}

QPixmap FolderThumbnailImage::folderFrontSmall() const
{
    return OvPictures::get(FRONT, side(SMALL_WIDTH, SMALL_HEIGHT));
}

QPixmap FolderThumbnailImage::folderFrontMedium() const
{
    return OvPictures::get(FRONT, side(MEDIUM_WIDTH, MEDIUM_HEIGHT));
}

QPixmap FolderThumbnailImage::folderClosedIconSmall() const
{
    return OvPictures::get(CLOSED, side(THUMB_SMALL_WIDTH, THUMB_SMALL_HEIGHT));
}

QPixmap FolderThumbnailImage::folderClosedIconMedium() const
{
    return OvPictures::get(CLOSED, side(THUMB_MEDIUM_WIDTH, THUMB_MEDIUM_HEIGHT));
}

QPixmap FolderThumbnailImage::iPhoneIcon() const
{
    return OvPictures::get(PHONE, side(THUMB_MEDIUM_WIDTH, THUMB_MEDIUM_HEIGHT));
}

QPixmap FolderThumbnailImage::getSubFolderClosedIcon(const QString &size) const
{
    if (size == SIZE_SMALL)
        return folderClosedIconSmall();
    if (size == SIZE_MEDIUM)
        return folderClosedIconMedium();
    return {};
}

// The back comes first and the front second, as updateLayers reads them by index. An unknown size
// gives an empty list, from which value() there yields null pixmaps that clear both labels.
QList<QPixmap> FolderThumbnailImage::getFolderImages(const QString &size) const
{
    if (size == SIZE_SMALL)
        return {folderBackSmall(), folderFrontSmall()};
    if (size == SIZE_MEDIUM)
        return {folderBackMedium(), folderFrontMedium()};
    return {};
}

std::optional<FolderThumbnailLayoutProperties> FolderThumbnailImage::getThumbnailLayoutProperties(const QString &size)
{
    if (size == SIZE_SMALL)
        return FolderThumbnailLayoutProperties(THUMB_SMALL_WIDTH, THUMB_SMALL_HEIGHT, THUMB_1_SMALL_MASK_WIDTH,
                                               THUMB_2_SMALL_MASK_WIDTH, THUMB_1_SMALL_X, THUMB_2_SMALL_X,
                                               THUMB_SMALL_Y, THUMB_1_SMALL_MASK_X, THUMB_2_SMALL_MASK_X, THUMB_MASK_Y);
    if (size == SIZE_MEDIUM)
        return FolderThumbnailLayoutProperties(THUMB_MEDIUM_WIDTH, THUMB_MEDIUM_HEIGHT, THUMB_1_MEDIUM_MASK_WIDTH,
                                               THUMB_2_MEDIUM_MASK_WIDTH, THUMB_1_MEDIUM_X, THUMB_2_MEDIUM_X,
                                               THUMB_MEDIUM_Y, THUMB_1_MEDIUM_MASK_X, THUMB_2_MEDIUM_MASK_X,
                                               THUMB_MASK_Y);
    return std::nullopt;
}

// updateLayers also takes this as the real extent of the folder layers, so they follow the size
// name and not the widget's own geometry.
QSize FolderThumbnailImage::sizeHint() const
{
    if (m_size == SIZE_SMALL)
        return QSize(SMALL_WIDTH, SMALL_HEIGHT);
    if (m_size == SIZE_MEDIUM)
        return QSize(MEDIUM_WIDTH, MEDIUM_HEIGHT);
    return QSize(0, 0);
}

void FolderThumbnailImage::setSource(const std::shared_ptr<FolderVO> &folder)
{
    // Pointers are compared, not contents: changes within the same folder arrive through the
    // connections made by watch.
    if (m_source == folder)
        return;
    m_source = folder;
    watch(folder);
    updateSlots();
    Q_EMIT sourceChanged();
}

void FolderThumbnailImage::setSize(const QString &size)
{
    if (m_size == size)
        return;
    m_size = size;
    // The layers are laid out first, so that the boxes have their new size before pictures are put
    // into them.
    updateLayers();
    // The child pictures fill their new boxes.
    m_thumbs[0]->setSource({});
    m_thumbs[1]->setSource({});
    updateSlots();
    updateGeometry();
    Q_EMIT sizeChanged();
}

void FolderThumbnailImage::setContentLoader(IContentLoader *loader)
{
    for (OvFillImage *thumb : m_thumbs)
        thumb->imageDisplay()->setContentLoader(loader);
}

void FolderThumbnailImage::watch(const std::shared_ptr<FolderVO> &folder)
{
    // The old connections go first; otherwise a folder that is no longer the source would still
    // trigger updates.
    for (const QMetaObject::Connection &c : std::as_const(m_watching))
        disconnect(c);
    m_watching.clear();
    if (!folder)
        return;
    // Every resize, refill or set entry of the child list may change the first two slots.
    const ListCollectionView *children = folder->getchildren().get();
    const auto recompute = [this] { updateSlots(); };
    m_watching << connect(children, &QAbstractItemModel::modelReset, this, recompute)
               << connect(children, &QAbstractItemModel::rowsInserted, this, recompute)
               << connect(children, &QAbstractItemModel::rowsRemoved, this, recompute)
               << connect(children, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from) {
                      // The first changed row decides: a range that starts at row 2 or later
                      // cannot touch slots 0 and 1, while one over rows 1 to 20 does.
                      if (from.row() <= 1)
                          updateSlots();
                  });
}

OvImageSource FolderThumbnailImage::slotPicture(const std::shared_ptr<FolderVO> &folder, int slot)
{
    if (!folder)
        return {};
    const AssetVO::Ptr child = folder->getchildren()->at(slot);
    if (!child)
        return {};
    if (dynamic_cast<const FolderVO *>(child.get())) {
        // The phone picture is requested at the medium size, 200 by 200, whatever the current size
        // name is.
        if (child->name() == AssetIconFactory::IPHONE_FOLDER)
            return iPhoneIcon();
        const QPixmap closed = getSubFolderClosedIcon(m_size);
        // An unset or unknown size has no closed-folder icon; the slot then counts as empty and
        // its view is hidden.
        return closed.isNull() ? OvImageSource() : OvImageSource(closed);
    }
    return OvImageSource::url(AssetIconFactory::thumbnailURL(*child));
}

// Besides returning the picture, this switches the first view's visibility, even when the folder
// passed in is not the current source.
OvImageSource FolderThumbnailImage::getThumb1(const std::shared_ptr<FolderVO> &folder, int)
{
    const OvImageSource picture = slotPicture(folder, 0);
    m_views[0]->setVisible(!picture.isNone());
    return picture;
}

OvImageSource FolderThumbnailImage::getThumb2(const std::shared_ptr<FolderVO> &folder, int)
{
    const OvImageSource picture = slotPicture(folder, 1);
    m_views[1]->setVisible(!picture.isNone());
    return picture;
}

void FolderThumbnailImage::updateSlots()
{
    m_thumbs[0]->setSource(getThumb1(m_source, 0));
    m_thumbs[1]->setSource(getThumb2(m_source, 1));
}

void FolderThumbnailImage::updateLayers()
{
    const QList<QPixmap> images = getFolderImages(m_size);
    const QSize whole = sizeHint();
    m_back->setPixmap(images.value(0));
    m_front->setPixmap(images.value(1));
    m_back->setGeometry(QRect(QPoint(0, 0), whole));
    m_front->setGeometry(QRect(QPoint(0, 0), whole));
    const auto layout = getThumbnailLayoutProperties(m_size);
    if (!layout)
        return;
    // Two prints standing in the open folder: the first one's mask window (its x and width)
    // at the back, the second's mirrored to the left and a little lower in front of it.
    // Each print is as tall as a child picture and as wide as its mask; the folder's front
    // hides their lower edges, where the views end.
    const int width = whole.width();
    // The views end at nine tenths of the height: 72 of 80 or 207 of 230.
    const int bottom = whole.height() * 9 / 10;
    // The second print starts lower by four fifths of the top offset. Multiplying before dividing
    // keeps the integer result exact: 5 gives tops of 5 and 9, 25 gives 25 and 45.
    const int top[2] = {layout->thumbnailYPos, layout->thumbnailYPos + layout->thumbnailYPos * 4 / 5};
    const int wall = width / 16; // the folder's side, which the front print stays within
    // Mirroring measures the second mask from the right side: 80 - 30 - 50 = 0 for small and 230 -
    // 80 - 150 = 0 for medium, so the front print starts at the wall alone, at 5 or 14.
    const int left[2] = {
        layout->thumbnail1MaskXPos,
        qMax(0, layout->thumbnail2XPos + width - layout->thumbnail2MaskXPos - layout->thumbnail2MaskWidth) + wall};
    const int printWidth[2] = {layout->thumbnail1MaskWidth, layout->thumbnail2MaskWidth};
    for (int i = 0; i < 2; ++i) {
        const int y = top[i] + layout->thumbnailMaskYPos;
        // At medium the views are 207 - 25 = 182 and 207 - 45 = 162 high and cut the lower part
        // off the 200 high prints. At small the first view is 67 high and holds its 65 high print
        // whole, while the second is 63 high and cuts off 2.
        m_views[i]->setGeometry(left[i], y, printWidth[i], qMax(0, bottom - y));
        m_thumbs[i]->setGeometry(0, 0, printWidth[i], layout->thumbnailHeight);
        m_thumbs[i]->setDisplayFrame(true);
    }
}
