/*
 * Keeps one album tile in step with its record. setData unpacks the album, watch moves the
 * listeners over to it, and updateParts rereads pictures and label from it; the watched changes
 * lead back to updateParts too. Layout comes last and also runs at each resize. It looks at which
 * pictures are hidden, so their visibility has to be settled before it.
 */
#include "screens/AlbumsViewInnerClass0.h"

#include "model/PropertyChangeEvent.h"
#include "remote/ToolBox.h"
#include "ui/pictures/AssetIconFactory.h"
#include "ui/pictures/OvFillImage.h"
#include "ui/pictures/OvImage.h"

#include <QLabel>

AlbumsViewInnerClass0::AlbumsViewInnerClass0(QWidget *parent) : OvItemRenderer(parent)
{
    setObjectName(QStringLiteral("albumTile"));
    for (int i = 0; i < 3; ++i) {
        m_thumbs[i] = new OvFillImage(this);
        m_thumbs[i]->setObjectName(QStringLiteral("thumb%1").arg(i + 1));
        m_thumbs[i]->setDisplayFrame(true);
        // Mouse events pass through to the tile, so a press on a picture counts as a press on the
        // row; the label does the same.
        m_thumbs[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Hidden explicitly, so that a layout before any data gives the cover the tile to itself.
    m_thumbs[1]->hide();
    m_thumbs[2]->hide();
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("albumLabel"));
    // Album names are shown literally, even when they contain something that looks like markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelDisplay(m_label);
}

AlbumsViewInnerClass0::~AlbumsViewInnerClass0()
{
    // The album is shared and can outlive the tile, while its listener captures this tile; the
    // listener has to be removed before the tile goes.
    watch(nullptr);
}

void AlbumsViewInnerClass0::setContentLoader(IContentLoader *loader)
{
    for (OvFillImage *thumb : m_thumbs)
        thumb->imageDisplay()->setContentLoader(loader);
}

// Can still be none for an album that has children: that happens when no cover is named and the
// first slot holds no record yet. updateParts keeps the cover's place even then.
OvImageSource AlbumsViewInnerClass0::getAlbumThumb1(const AlbumVO &album)
{
    if (album.totalChildren() == 0)
        return AssetIconFactory::globalPicture(QStringLiteral("albumIconEmpty"));
    // An album the device names no cover for shows its first item, rather than asking for
    // "/thumbnail" of nothing.
    if (album.albumCover().isEmpty())
        return slotThumb(album, 0);
    return OvImageSource::url(ToolBox::buildURL(album.albumCover() + QStringLiteral("/thumbnail")));
}

OvImageSource AlbumsViewInnerClass0::slotThumb(const AlbumVO &album, qsizetype slot)
{
    const std::shared_ptr<AssetList> &children = album.getchildren();
    // A slot past the end and a slot holding null both give no picture: with 2 children, slot 2 is
    // none.
    const AssetVO::Ptr child = children && children->size() > slot ? children->at(slot) : nullptr;
    return child ? OvImageSource::url(AssetIconFactory::thumbnailURL(*child)) : OvImageSource();
}

OvImageSource AlbumsViewInnerClass0::getAlbumThumb2(const AlbumVO &album)
{
    return slotThumb(album, 1);
}

OvImageSource AlbumsViewInnerClass0::getAlbumThumb3(const AlbumVO &album)
{
    return slotThumb(album, 2);
}

QString AlbumsViewInnerClass0::getAlbumLabel(const AlbumVO &album)
{
    // The number is numberFiles(), whereas the empty picture is chosen by totalChildren(); they
    // are separate values of the record.
    return album.name() + QStringLiteral(" (") + QString::number(album.numberFiles()) + u')';
}

void AlbumsViewInnerClass0::setData(const QVariant &data)
{
    OvItemRenderer::setData(data);
    const auto album = std::dynamic_pointer_cast<AlbumVO>(AssetIconFactory::toAsset(data));
    // The same album set again keeps its listeners, but the parts are still refreshed. An item
    // that is no album gives null, which clears the tile.
    if (album != m_album)
        watch(album);
    updateParts();
}

void AlbumsViewInnerClass0::watch(const std::shared_ptr<AlbumVO> &album)
{
    for (const QMetaObject::Connection &c : std::as_const(m_watching))
        disconnect(c);
    m_watching.clear();
    // m_album still names the previous record here, so this has to come before the assignment
    // below.
    if (m_album)
        m_album->removeEventListener(PropertyChangeEvent::PROPERTY_CHANGE, this);
    m_album = album;
    if (!album)
        return;
    // The counts, the name and the cover change in place when a page is merged; the second
    // and third pictures follow the child list.
    album->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, this,
                            [this](const PropertyChangeEvent &) { updateParts(); });
    const ListCollectionView *children = album->getchildren().get();
    const auto recompute = [this] { updateParts(); };
    // The connections are remembered so that a tile given another album can drop them; otherwise
    // changes to the earlier album would keep refreshing it.
    m_watching << connect(children, &QAbstractItemModel::modelReset, this, recompute)
               << connect(children, &QAbstractItemModel::rowsInserted, this, recompute)
               << connect(children, &QAbstractItemModel::rowsRemoved, this, recompute)
               << connect(children, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from) {
                      // Pictures come from rows 0 to 2 only. `from` is the first changed row, so a
                      // change of rows 1 to 40 counts and one that starts at row 3 does not.
                      if (from.row() <= 2)
                          updateParts();
                  });
}

void AlbumsViewInnerClass0::updateParts()
{
    const OvImageSource pictures[3] = {
        m_album ? getAlbumThumb1(*m_album) : OvImageSource(),
        m_album ? getAlbumThumb2(*m_album) : OvImageSource(),
        m_album ? getAlbumThumb3(*m_album) : OvImageSource(),
    };
    for (int i = 0; i < 3; ++i) {
        // A picture that has not changed is not set again, so a mere change of name leaves all
        // three alone.
        if (m_thumbs[i]->source() != pictures[i])
            m_thumbs[i]->setSource(pictures[i]);
        // The cover always has its place; the others only with a picture.
        if (i > 0)
            m_thumbs[i]->setVisible(!pictures[i].isNone());
    }
    setLabel(m_album ? getAlbumLabel(*m_album) : QString());
    // Runs after the loop because it reads the visibility set there.
    layoutParts();
}

void AlbumsViewInnerClass0::resizeEvent(QResizeEvent *event)
{
    OvItemRenderer::resizeEvent(event);
    layoutParts();
}

void AlbumsViewInnerClass0::layoutParts()
{
    const int labelHeight = m_label->sizeHint().height();
    // The side is limited by the height left over the label and by two thirds of the free width,
    // since the small pictures need about half a side more. For a 300 x 250 tile and a label 20
    // high: min(250 - 20 - 24, 278 * 2 / 3) = min(206, 185) = 185. That room is reserved even when
    // the cover stands alone, so the cover keeps its size when the others appear. A tile too small
    // for the margins gives 0, not a negative size.
    const int side = qMax(0, qMin(height() - labelHeight - 3 * PADDING, (width() - 2 * PADDING - GAP) * 2 / 3));
    const int small = qMax(0, (side - GAP) / 2);
    // isHidden() rather than isVisible(), which would be false for every picture while the tile
    // itself is not on screen.
    const bool others = !m_thumbs[1]->isHidden() || !m_thumbs[2]->isHidden();
    const int groupWidth = side + (others ? GAP + small : 0);
    // Continuing the example, small is (185 - 6) / 2 = 89. The full group is 185 + 6 + 89 = 280
    // wide and starts at 10; a cover alone starts at 57.
    const int left = (width() - groupWidth) / 2;
    // The third box is aligned to the cover's bottom edge, so rounding falls into the gap between
    // the small ones: here 104 - 97 = 7 instead of 6.
    const QRect boxes[3] = {
        QRect(left, PADDING, side, side),
        QRect(left + side + GAP, PADDING, small, small),
        QRect(left + side + GAP, PADDING + side - small, small, small),
    };
    for (int i = 0; i < 3; ++i) {
        OvFillImage *thumb = m_thumbs[i];
        if (thumb->geometry() == boxes[i])
            continue;
        // Compared before setGeometry, which would make the sizes equal. A box that only moves
        // keeps its picture untouched.
        const bool resized = thumb->size() != boxes[i].size();
        thumb->setGeometry(boxes[i]);
        // A picture fills the box it was ready in: one already shown fills its new box anew.
        if (resized && !thumb->source().isNone()) {
            // Copied before the clearing below, after which source() would no longer give it.
            const OvImageSource picture = thumb->source();
            thumb->setSource({});
            thumb->setSource(picture);
        }
    }
    // In the example the label starts at 16 + 185 = 201, one padding below the cover.
    m_label->setGeometry(PADDING, PADDING * 2 + side, qMax(0, width() - 2 * PADDING), labelHeight);
}
