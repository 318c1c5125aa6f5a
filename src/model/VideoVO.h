/*
 * Adds the video attributes to a multimedia asset. All of them live in the XML element, so the
 * class has no data members, and updateVO() copies them through the same setters that other
 * callers use.
 */
#pragma once

#include "model/MultimediaAssetVO.h"

// A video.
class VideoVO : public MultimediaAssetVO
{
public:
    static std::shared_ptr<VideoVO> create(XmlElement::Ptr element = nullptr);
    VideoVO(ConstructKey key, XmlElement::Ptr element) : MultimediaAssetVO(key, std::move(element)) {}

    QString codec() const { return getAttribute(u"codec"); }
    void setCodec(const QString &v) { setTextField(u"codec", u"codec", v); }
    QString bitrate() const { return getAttribute(u"bitrate"); }
    void setBitrate(const QString &v) { setTextField(u"bitrate", u"bitrate", v); }
    QString timeTaken() const { return getAttribute(u"timeTaken"); }
    void setTimeTaken(const QString &v) { setTextField(u"timeTaken", u"timeTaken", v); }
    // Goes through a number, whereas dimension() uses the attribute's raw text, so the two can
    // differ in form.
    double width() const { return leadingNumber(u"width"); }
    void setWidth(double value) { setLeadingNumber(u"width", u"width", value); }
    double height() const { return leadingNumber(u"height"); }
    void setHeight(double value) { setLeadingNumber(u"height", u"height", value); }
    QString dimension() const;

    void updateVO(const AssetVO &other, std::int32_t start = -1) override;

protected:
    // Fixed fallback pictures for this class, replacing those of the base class.
    QString classDefaultThumbnailUrl() const override { return QStringLiteral("/images/thumbnails/video.png"); }
    QString classDefaultWebviewUrl() const override { return QStringLiteral("/images/webviews/video.png"); }
};

Q_DECLARE_METATYPE(std::shared_ptr<VideoVO>)
