/*
 * Creates videos, formats their size and copies the video fields from another asset on top of what
 * the base class copies.
 */
#include "model/VideoVO.h"

std::shared_ptr<VideoVO> VideoVO::create(XmlElement::Ptr element)
{
    return make<VideoVO>(std::move(element), true);
}

QString VideoVO::dimension() const
{
    const QString w = getAttribute(u"width");
    const QString h = getAttribute(u"height");
    // Joins the attribute texts unparsed: "640" and "480" give "640x480", and one missing side
    // gives an empty string.
    return w.isEmpty() || h.isEmpty() ? QString() : w + u'x' + h;
}

void VideoVO::updateVO(const AssetVO &other, std::int32_t start)
{
    MultimediaAssetVO::updateVO(other, start);
    // Another kind of asset updates only the base fields.
    if (const auto *video = dynamic_cast<const VideoVO *>(&other)) {
        setCodec(video->codec());
        setBitrate(video->bitrate());
        setTimeTaken(video->timeTaken());
        setWidth(video->width());
        setHeight(video->height());
    }
}
