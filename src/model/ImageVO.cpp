/*
 * Keeps a photo's fields in its element's attributes, and one list of picture types shared by the
 * whole class. As no single record owns that list, its changes are announced through a separate
 * static dispatcher, where interested code has to register.
 */
#include "model/ImageVO.h"

namespace {
QStringList &mimeTypes()
{
    // Built on first use, so callers do not depend on the initialization order of globals.
    static QStringList types{QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/gif")};
    return types;
}
} // namespace

std::shared_ptr<ImageVO> ImageVO::create(XmlElement::Ptr element)
{
    return make<ImageVO>(std::move(element), true);
}

QString ImageVO::taken() const { return getAttribute(u"timeTaken"); }
void ImageVO::setTaken(const QString &value) { setTextField(u"timeTaken", u"taken", value); }

QString ImageVO::dimension() const
{
    // Joins the raw texts without parsing them: "640" and "480" give "640x480".
    const QString w = getAttribute(u"width");
    const QString h = getAttribute(u"height");
    return w.isEmpty() || h.isEmpty() ? QString() : w + u'x' + h;
}

void ImageVO::updateVO(const AssetVO &other, std::int32_t start)
{
    MediaAssetVO::updateVO(other, start);
    if (const auto *image = dynamic_cast<const ImageVO *>(&other)) {
        setTaken(image->taken());
        setWidth(image->width());
        setHeight(image->height());
    }
}

QStringList ImageVO::supportedMimeTypes()
{
    return mimeTypes();
}

void ImageVO::setSupportedMimeTypes(const QStringList &types)
{
    if (types == mimeTypes())
        return;
    // mimeTypes() returns a reference to the live list, so the old value must be copied before the
    // assignment.
    const QStringList old = mimeTypes();
    mimeTypes() = types;
    EventDispatcher &source = staticEventDispatcher();
    if (!source.hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE))
        return;
    // The event is put together by hand because notifyPropertyChange is protected and cannot be
    // called on this plain dispatcher.
    PropertyChangeEvent event;
    event.source = &source;
    event.property = QStringLiteral("supportedMimeTypes");
    event.oldValue = old;
    event.newValue = types;
    source.dispatchEvent(event);
}

EventDispatcher &ImageVO::staticEventDispatcher()
{
    static EventDispatcher dispatcher;
    return dispatcher;
}
