#pragma once

#include "model/AssetVO.h"

// The base of every file node. Its tags live in memory as one text and are written back to
// the element (`tags`/`tag` children) only by getXML.
class MediaAssetVO : public AssetVO
{
public:
    MediaAssetVO(ConstructKey key, XmlElement::Ptr element);

    QString size() const override;
    void setSize(const QString &value) override;
    QString format() const;
    void setFormat(const QString &value);
    QString lastModified() const override;
    void setLastModified(const QString &value) override;
    QString caption() const override;
    void setCaption(const QString &value) override;
    QString mimeType() const override;
    void setMimeType(const QString &value) override;
    QString tags() const override { return m_tags; }
    void setTags(const QString &value) override;

    void setXML(XmlElement::Ptr element) override;
    XmlElement::Ptr getXML() override;
    void updateVO(const AssetVO &other, std::int32_t start = -1) override;

    // The texts of every `tags` child's children, trimmed, joined by ", ".
    static QString readTags(const XmlElement::Ptr &element);

protected:
    // Reads the value of a "width"/"height" attribute: its leading integer, 0 when empty.
    double leadingNumber(QStringView attribute) const;
    void setLeadingNumber(QStringView attribute, QStringView property, double value);

private:
    QString m_tags;
};

Q_DECLARE_METATYPE(std::shared_ptr<MediaAssetVO>)
