/*
 * Translates an album's sharing settings between its XML element and typed fields. Construction
 * reads the `sharing` and `externalServices` children into the fields, the setters change those
 * fields and notify listeners, and getXML writes them back into the same element. Between a setter
 * and getXML the fields are therefore ahead of the XML. canDownload is the exception: it has no
 * field and lives in the element's attribute. updateVO copies another album through the setters,
 * so listeners learn what changed.
 */
#include "model/AlbumVO.h"

#include "model/FieldRules.h"

#include <QRegularExpression>

namespace {

// An album without an element of its own starts as a `file` of type `folder` that may be
// downloaded.
XmlElement::Ptr defaultAlbumElement()
{
    XmlElement::Ptr element = XmlElement::create(u"file");
    element->setAttribute(u"type", u"folder");
    element->setAttribute(u"canDownload", u"true");
    return element;
}

// Puts the element in place of the first child of its name and drops the others of that
// name; appends it when there is none.
void replaceChild(const XmlElement::Ptr &parent, const XmlElement::Ptr &element, QStringView name)
{
    const std::vector<XmlElement::Ptr> old = parent->childrenNamed(name);
    if (old.empty()) {
        parent->appendChild(element);
        return;
    }
    // The position must be found before the removal. The first match has no sibling of the same
    // name in front of it, so its index still holds once all of them are gone.
    const auto &siblings = parent->children();
    const int at = int(std::find(siblings.begin(), siblings.end(), old.front()) - siblings.begin());
    parent->removeChildrenNamed(name);
    parent->insertChild(at, element);
}

} // namespace

std::shared_ptr<AlbumVO> AlbumVO::create(XmlElement::Ptr element, bool caching)
{
    return make<AlbumVO>(element ? std::move(element) : defaultAlbumElement(), caching);
}

AlbumVO::AlbumVO(ConstructKey key, XmlElement::Ptr element)
    : AssetVO(key, element ? std::move(element) : defaultAlbumElement()),
      m_shareWithContactsList(std::make_shared<ContactCollection>())
{
    // Has to follow the initializers: it reads m_asset from the base and fills the contact list
    // created just above.
    readSharing();
}

// Accepts year/month/day and month/day/year, with dashes or slashes and one or two digits for
// month and day. Other text, or an impossible day such as 30 in month 2, gives an invalid date.
QDateTime AlbumVO::readShareDate(const QString &text)
{
    QString t = text.trimmed();
    // One separator lets two patterns cover both spellings.
    t.replace(u'-', u'/');
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    static const QRegularExpression mdy(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    QDate date;
    if (const auto m = ymd.match(t); m.hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (const auto m2 = mdy.match(t); m2.hasMatch())
        date = QDate(m2.captured(3).toInt(), m2.captured(1).toInt(), m2.captured(2).toInt());
    // Local midnight matches the conversion in writeShareDate, so a day that is read and written
    // again stays the same day.
    return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::LocalTime) : QDateTime();
}

// The conversion to local time comes first because a UTC moment can fall on another local day. The
// time of day is dropped.
QString AlbumVO::writeShareDate(const QDateTime &date)
{
    return date.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Meant for a freshly constructed album: apart from the password flag it turns flags on but none
// off, so a second run would not clear a share that has gone from the XML. It assigns the fields
// directly, bypassing the notifying setters.
void AlbumVO::readSharing()
{
    for (const XmlElement::Ptr &sharing : m_asset->childrenNamed(u"sharing")) {
        for (const XmlElement::Ptr &share : sharing->children()) {
            if (!share->hasAttribute(u"with"))
                continue;
            const QString with = share->attribute(u"with");
            const bool hasUntil = share->hasAttribute(u"until");
            // An invalid date means no expiry; getXML writes `until` just for valid dates.
            const QDateTime until = hasUntil ? readShareDate(share->attribute(u"until")) : QDateTime();
            if (with == u"dma") {
                m_shareWithDMA = true;
            } else if (with == u"public") {
                m_shareWithPublic = true;
                if (hasUntil)
                    m_shareWithPublicExpires = until;
            } else if (with == u"contacts") {
                m_shareWithContacts = true;
                if (hasUntil)
                    m_shareWithContactsExpires = until;
                m_shareWithPassword = FieldRules::exactBoolean(share->attribute(u"withPassword"));
                std::vector<std::shared_ptr<ContactVO>> contacts;
                // Each child is taken as a contact, whatever its element name.
                for (const XmlElement::Ptr &c : share->children()) {
                    contacts.push_back(std::make_shared<ContactVO>(c->attribute(u"DisplayName"), c->attribute(u"email"),
                                                                   c->attribute(u"href")));
                }
                // Fills the existing collection and doesn't replace the object. It replaces the
                // contents, so with two `contacts` shares the later one wins.
                m_shareWithContactsList->assign(std::move(contacts));
            } else if (with == u"family") {
                m_shareWithFamily = true;
                if (hasUntil)
                    m_shareWithFamilyExpires = until;
            }
        }
    }
    for (const XmlElement::Ptr &services : m_asset->childrenNamed(u"externalServices")) {
        for (const XmlElement::Ptr &service : services->children()) {
            // Services with other names set no flag and are represented in the element alone.
            const QString name = service->attribute(u"name");
            if (name == u"facebook")
                m_shareWithFacebook = true;
            else if (name == u"flickr")
                m_shareWithFlickr = true;
        }
    }
}

bool AlbumVO::canDownload() const
{
    return FieldRules::exactBoolean(getAttribute(u"canDownload"));
}

void AlbumVO::setCanDownload(bool value)
{
    const bool old = canDownload();
    // Compares the parsed values, so an attribute that already reads as the wanted value keeps its
    // spelling.
    if (old == value)
        return;
    setAttribute(u"canDownload", FieldRules::booleanText(value));
    notifyPropertyChange(u"canDownload", old, value);
}

void AlbumVO::setFlag(bool &field, bool value, QStringView property)
{
    if (field == value)
        return;
    field = value;
    // A bool that changed can only have held the opposite, so !value is the old value.
    notifyPropertyChange(property, !value, value);
}

void AlbumVO::setDate(QDateTime &field, const QDateTime &value, QStringView property)
{
    // Two invalid dates count as equal, and a valid one always differs from an invalid one. Valid
    // dates compare as moments, so the same instant in another time zone is no change.
    if (field.isValid() == value.isValid() && (!value.isValid() || field == value))
        return;
    const QDateTime old = field;
    field = value;
    notifyPropertyChange(property, old, value);
}

void AlbumVO::setShareWithDMA(bool v) { setFlag(m_shareWithDMA, v, u"shareWithDMA"); }
void AlbumVO::setShareWithFamily(bool v) { setFlag(m_shareWithFamily, v, u"shareWithFamily"); }
void AlbumVO::setShareWithFamilyExpires(const QDateTime &v) { setDate(m_shareWithFamilyExpires, v, u"shareWithFamilyExpires"); }
void AlbumVO::setShareWithContacts(bool v) { setFlag(m_shareWithContacts, v, u"shareWithContacts"); }
void AlbumVO::setShareWithContactsExpires(const QDateTime &v) { setDate(m_shareWithContactsExpires, v, u"shareWithContactsExpires"); }
void AlbumVO::setShareWithPassword(bool v) { setFlag(m_shareWithPassword, v, u"shareWithPassword"); }
void AlbumVO::setShareWithPublic(bool v) { setFlag(m_shareWithPublic, v, u"shareWithPublic"); }
void AlbumVO::setShareWithPublicExpires(const QDateTime &v) { setDate(m_shareWithPublicExpires, v, u"shareWithPublicExpires"); }
void AlbumVO::setShareWithFacebook(bool v) { setFlag(m_shareWithFacebook, v, u"shareWithFacebook"); }
void AlbumVO::setShareWithFlickr(bool v) { setFlag(m_shareWithFlickr, v, u"shareWithFlickr"); }

void AlbumVO::setShareWithContactsList(std::shared_ptr<ContactCollection> v)
{
    // Null becomes an empty collection, because the other methods dereference the list without a
    // check.
    if (!v)
        v = std::make_shared<ContactCollection>();
    setBindable(m_shareWithContactsList, v, u"shareWithContactsList");
}

// Covers the four shares written under `sharing`; Facebook and Flickr belong to `externalServices`
// and don't count.
bool AlbumVO::isShared() const
{
    return m_shareWithDMA || m_shareWithPublic || m_shareWithContacts || m_shareWithFamily;
}

bool AlbumVO::hasNewContacts() const
{
    return !getNewContacts().empty();
}

// A contact is new while its URI is empty. Those read from XML bring theirs in `href`, while those
// added by addContactEmail start without one.
std::vector<std::shared_ptr<ContactVO>> AlbumVO::getNewContacts() const
{
    std::vector<std::shared_ptr<ContactVO>> fresh;
    for (const auto &c : m_shareWithContactsList->storedItems()) {
        if (c && c->contactURI().isEmpty())
            fresh.push_back(c);
    }
    return fresh;
}

// An address already in the list is left alone; the comparison is exact, so a difference in case
// makes another contact.
void AlbumVO::addContactEmail(const QString &email)
{
    for (const auto &c : m_shareWithContactsList->storedItems()) {
        if (c && c->contactEmail() == email)
            return;
    }
    // The address doubles as the display name, and the null URI makes getNewContacts report the
    // entry.
    m_shareWithContactsList->append(std::make_shared<ContactVO>(email, email, QString()));
}

void AlbumVO::updateVO(const AssetVO &other, std::int32_t start)
{
    // The base part is taken first, so an asset that isn't an album still updates the common
    // fields before the cast below ends the method.
    AssetVO::updateVO(other, start);
    const auto *album = dynamic_cast<const AlbumVO *>(&other);
    if (!album)
        return;
    setDescription(album->description());
    setAlbumCover(album->albumCover());
    setCanDownload(album->canDownload());
    // The flag and date setters compare first, so values that agree in both albums raise no
    // notification.
    setShareWithDMA(album->shareWithDMA());
    setShareWithPublic(album->shareWithPublic());
    setShareWithPublicExpires(album->shareWithPublicExpires());
    setShareWithPublicURL(album->shareWithPublicURL());
    setShareWithContacts(album->shareWithContacts());
    setShareWithContactsList(album->shareWithContactsList());
    setShareWithContactsExpires(album->shareWithContactsExpires());
    setShareWithFamily(album->shareWithFamily());
    setShareWithFamilyExpires(album->shareWithFamilyExpires());
    setShareWithPassword(album->shareWithPassword());
    setShareWithFacebook(album->shareWithFacebook());
    setShareWithFlickr(album->shareWithFlickr());
    setOwner(album->owner());
    setTheme(album->theme());
    setThemeID(album->themeID());
    setName(album->name());
    setRss20url(album->rss20url());
}

// Edits the album's own element and not a copy. Repeated calls don't pile up parts, because
// replaceChild swaps the earlier ones out.
XmlElement::Ptr AlbumVO::getXML()
{
    if (!m_asset)
        return nullptr;
    // The file children go last (the base writer below appends them again), so the sharing
    // parts stand before them.
    m_asset->removeChildrenNamed(u"file");

    XmlElement::Ptr sharing = XmlElement::create(u"sharing");
    // Appends a share and returns it, so the caller can still add `until`, `withPassword` or
    // contacts.
    auto share = [&](QStringView with) {
        XmlElement::Ptr s = XmlElement::create(u"share");
        s->setAttribute(u"with", with);
        sharing->appendChild(s);
        return s;
    };
    if (m_shareWithDMA)
        share(u"dma");
    if (m_shareWithFamily) {
        XmlElement::Ptr s = share(u"family");
        if (m_shareWithFamilyExpires.isValid())
            s->setAttribute(u"until", writeShareDate(m_shareWithFamilyExpires));
    }
    // Needs both the flag and at least one entry; with an empty list no `contacts` share is
    // written, even though the flag is on.
    if (m_shareWithContacts && !m_shareWithContactsList->empty()) {
        XmlElement::Ptr s = share(u"contacts");
        if (m_shareWithContactsExpires.isValid())
            s->setAttribute(u"until", writeShareDate(m_shareWithContactsExpires));
        if (m_shareWithPassword)
            s->setAttribute(u"withPassword", u"true");
        for (const auto &c : m_shareWithContactsList->storedItems()) {
            if (!c)
                continue;
            // The three attribute names match those readSharing looks up, so both places must
            // change together. A contact that is still new gets an empty `href`.
            XmlElement::Ptr contact = XmlElement::create(u"contact");
            contact->setAttribute(u"DisplayName", c->contactName());
            contact->setAttribute(u"href", c->contactURI());
            contact->setAttribute(u"email", c->contactEmail());
            s->appendChild(contact);
        }
    }
    if (m_shareWithPublic) {
        XmlElement::Ptr s = share(u"public");
        if (m_shareWithPublicExpires.isValid())
            s->setAttribute(u"until", writeShareDate(m_shareWithPublicExpires));
    }
    // Runs even when nothing is shared: the empty `sharing` element then takes the place of the
    // old one, which is how withdrawn shares leave the XML.
    replaceChild(m_asset, sharing, u"sharing");

    if (m_shareWithFacebook || m_shareWithFlickr) {
        XmlElement::Ptr services = XmlElement::create(u"externalServices");
        // Both pairs deduce to the same type, a bool and a char16_t pointer, as the braced list
        // requires.
        for (const auto &[on, name] : {std::pair{m_shareWithFacebook, u"facebook"}, std::pair{m_shareWithFlickr, u"flickr"}}) {
            if (!on)
                continue;
            XmlElement::Ptr service = XmlElement::create(u"service");
            service->setAttribute(u"name", QStringView(name));
            services->appendChild(service);
        }
        replaceChild(m_asset, services, u"externalServices");
    } else {
        // Both off: take the two services out of what the device sent, keep any others.
        for (const XmlElement::Ptr &services : m_asset->childrenNamed(u"externalServices")) {
            // Walks a copy of the children, because removeChild changes the list it would
            // otherwise be iterating.
            for (const XmlElement::Ptr &service : std::vector<XmlElement::Ptr>(services->children())) {
                const QString name = service->attribute(u"name");
                if (name == u"facebook" || name == u"flickr")
                    services->removeChild(service);
            }
            // Avoids leaving an empty `externalServices` behind once its last service is gone; one
            // that still holds other services stays.
            if (services->childCount() == 0)
                m_asset->removeChild(services);
        }
    }
    return AssetVO::getXML();
}
