#pragma once

#include "model/AlbumVO.h"
#include "ui/lists/OvItemRenderer.h"
#include "ui/pictures/OvImageSource.h"

#include <QList>
#include <QMetaObject>

class IContentLoader;
class OvFillImage;
class QLabel;

// One album tile: three pictures (`thumb1`, `thumb2`, `thumb3`) above the album's name and
// number of files (`albumLabel`). The cover is asked for whenever the album is not empty;
// the second and third items show once the album's first page has filled their slots, and
// take no room before. The tile follows the album record and its child list as they change.
//
// The cover stands on the left as a square as tall as the group; the other two are stacked
// at its right, each half as tall.
class AlbumsViewInnerClass0 : public OvItemRenderer
{
    Q_OBJECT

public:
    static constexpr int GAP = 6;
    static constexpr int PADDING = 8;

    explicit AlbumsViewInnerClass0(QWidget *parent = nullptr);
    ~AlbumsViewInnerClass0() override;

    void setData(const QVariant &data) override;
    const std::shared_ptr<AlbumVO> &album() const { return m_album; }
    // Where the pictures load from; null: the application's content cache.
    void setContentLoader(IContentLoader *loader);

    // The picture style albumIconEmpty for an album without children, else the cover's
    // thumbnail on the device.
    static OvImageSource getAlbumThumb1(const AlbumVO &album);
    // The thumbnail of the album's second (third) slot once it holds a record; else none.
    static OvImageSource getAlbumThumb2(const AlbumVO &album);
    static OvImageSource getAlbumThumb3(const AlbumVO &album);
    // name + " (" + numberFiles + ")".
    static QString getAlbumLabel(const AlbumVO &album);

    OvFillImage *thumb1() const { return m_thumbs[0]; }
    OvFillImage *thumb2() const { return m_thumbs[1]; }
    OvFillImage *thumb3() const { return m_thumbs[2]; }
    QLabel *albumLabel() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static OvImageSource slotThumb(const AlbumVO &album, qsizetype slot);
    void watch(const std::shared_ptr<AlbumVO> &album);
    void updateParts();
    void layoutParts();

    std::shared_ptr<AlbumVO> m_album;
    OvFillImage *m_thumbs[3];
    QLabel *m_label;
    QList<QMetaObject::Connection> m_watching;
};
