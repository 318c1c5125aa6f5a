/*
 * Maps file properties to attributes of the asset element, but keeps the tags apart as one
 * comma-separated text. That text is read from the element at construction and in setXML, and goes
 * back into it only in getXML. Code that needs the current tags in the element must therefore
 * obtain it through getXML.
 */
#include "model/MediaAssetVO.h"

#include "model/FieldRules.h"
#include "platform/EcmaScript.h"

MediaAssetVO::MediaAssetVO(ConstructKey key, XmlElement::Ptr element) : AssetVO(key, std::move(element))
{
    // Reads from m_asset because the element parameter has been moved into the base by now.
    m_tags = readTags(m_asset);
}

QString MediaAssetVO::readTags(const XmlElement::Ptr &element)
{
    if (!element)
        return QString();
    QStringList texts;
    for (const XmlElement::Ptr &tags : element->childrenNamed(u"tags")) {
        for (const XmlElement::Ptr &tag : tags->children())
            texts.append(tag->text().trimmed());
    }
    return texts.join(QStringLiteral(", "));
}

QString MediaAssetVO::size() const { return getAttribute(u"size"); }
void MediaAssetVO::setSize(const QString &value) { setTextField(u"size", u"size", value); }
QString MediaAssetVO::format() const { return getAttribute(u"format"); }
void MediaAssetVO::setFormat(const QString &value) { setTextField(u"format", u"format", value); }
QString MediaAssetVO::lastModified() const { return getAttribute(u"mtime"); }
void MediaAssetVO::setLastModified(const QString &value) { setTextField(u"mtime", u"lastModified", value); }
QString MediaAssetVO::caption() const { return getAttribute(u"caption"); }
void MediaAssetVO::setCaption(const QString &value) { setTextField(u"caption", u"caption", value); }
QString MediaAssetVO::mimeType() const { return getAttribute(u"mimeType"); }
void MediaAssetVO::setMimeType(const QString &value) { setTextField(u"mimeType", u"mimeType", value); }

void MediaAssetVO::setTags(const QString &value)
{
    setBindable(m_tags, value, u"tags");
}

void MediaAssetVO::setXML(XmlElement::Ptr element)
{
    AssetVO::setXML(std::move(element));
    m_tags = readTags(m_asset);
}

XmlElement::Ptr MediaAssetVO::getXML()
{
    const XmlElement::Ptr element = AssetVO::getXML();
    if (!element)
        return nullptr;
    // Old tags are removed first, so repeated calls replace them instead of piling them up.
    element->removeChildrenNamed(u"tags");
    XmlElement::Ptr tags = XmlElement::create(u"tags");
    // Split as written: the blank after a comma stays with the next tag.
    for (const QString &piece : m_tags.split(u',')) {
        XmlElement::Ptr tag = XmlElement::create(u"tag");
        tag->setText(piece);
        tags->appendChild(tag);
    }
    element->appendChild(tags);
    return element;
}

void MediaAssetVO::updateVO(const AssetVO &other, std::int32_t start)
{
    AssetVO::updateVO(other, start);
    // When the other asset is not a file node, only the fields the base handles are taken over.
    if (const auto *file = dynamic_cast<const MediaAssetVO *>(&other)) {
        setSize(file->size());
        setFormat(file->format());
        setLastModified(file->lastModified());
        setTags(file->tags());
        setCaption(file->caption());
        setMimeType(file->mimeType());
    }
}

double MediaAssetVO::leadingNumber(QStringView attribute) const
{
    const QString text = getAttribute(attribute);
    // The leading digits count and the rest is ignored, so "640px" gives 640.
    return text.isEmpty() ? 0 : EcmaScript::parseInt(text, 10);
}

void MediaAssetVO::setLeadingNumber(QStringView attribute, QStringView property, double value)
{
    // The old value is parsed from the attribute before the write, so it can be passed along with
    // the new one.
    setNumberField(attribute, property, leadingNumber(attribute), value);
}
