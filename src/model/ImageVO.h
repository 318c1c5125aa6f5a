#pragma once

#include "model/MediaAssetVO.h"

#include <QStringList>

// A photo.
class ImageVO : public MediaAssetVO
{
public:
    static std::shared_ptr<ImageVO> create(XmlElement::Ptr element = nullptr);
    ImageVO(ConstructKey key, XmlElement::Ptr element) : MediaAssetVO(key, std::move(element)) {}

    QString taken() const;
    void setTaken(const QString &value);
    // The leading integer of the attribute; 0 when it is empty, NaN when it has no number.
    double width() const { return leadingNumber(u"width"); }
    void setWidth(double value) { setLeadingNumber(u"width", u"width", value); }
    double height() const { return leadingNumber(u"height"); }
    void setHeight(double value) { setLeadingNumber(u"height", u"height", value); }
    // "<width>x<height>" as stored; "" when either is empty.
    QString dimension() const;

    void updateVO(const AssetVO &other, std::int32_t start = -1) override;

    // The picture types the device serves, class-wide.
    static QStringList supportedMimeTypes();
    static void setSupportedMimeTypes(const QStringList &types);
    static EventDispatcher &staticEventDispatcher();

protected:
    QString classDefaultThumbnailUrl() const override { return QStringLiteral("/images/thumbnails/image.png"); }
    QString classDefaultWebviewUrl() const override { return QStringLiteral("/images/webviews/image.png"); }
};

Q_DECLARE_METATYPE(std::shared_ptr<ImageVO>)
