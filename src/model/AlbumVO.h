#pragma once

#include "model/ArrayCollection.h"
#include "model/AssetVO.h"
#include "model/ContactVO.h"

#include <QDateTime>

using ContactCollection = ArrayCollection<ContactVO>;

// An album: a folder node whose element carries a non-empty `canDownload`. Its sharing
// settings are read from the element's `sharing` and `externalServices` children when it is
// built and written back into them by getXML.
class AlbumVO : public AssetVO
{
public:
    // Without an element: a new `file` element with type="folder" and canDownload="true".
    static std::shared_ptr<AlbumVO> create(XmlElement::Ptr element = nullptr, bool caching = true);
    AlbumVO(ConstructKey key, XmlElement::Ptr element);

    QString lastModified() const override { return getAttribute(u"mtime"); }
    void setLastModified(const QString &v) override { setTextField(u"mtime", u"lastModified", v); }
    QString description() const { return getAttribute(u"caption"); }
    void setDescription(const QString &v) { setTextField(u"caption", u"description", v); }
    QString albumCover() const { return getAttribute(u"coverURI"); }
    void setAlbumCover(const QString &v) { setTextField(u"coverURI", u"albumCover", v); }
    // Exactly "true".
    bool canDownload() const;
    void setCanDownload(bool value);
    QString themeID() const { return getAttribute(u"themeId"); }
    void setThemeID(const QString &v) { setTextField(u"themeId", u"themeID", v); }
    QString theme() const { return getAttribute(u"theme"); }
    void setTheme(const QString &v) { setTextField(u"theme", u"theme", v); }
    QString owner() const { return getAttribute(u"ownerFullName"); }
    void setOwner(const QString &v) { setTextField(u"ownerFullName", u"owner", v); }
    QString shareWithPublicURL() const { return getAttribute(u"publicShareURL"); }
    void setShareWithPublicURL(const QString &v) { setTextField(u"publicShareURL", u"shareWithPublicURL", v); }
    QString rss20url() const { return getAttribute(u"RSS20URL"); }
    void setRss20url(const QString &v) { setTextField(u"RSS20URL", u"rss20url", v); }

    // Sharing settings, held in memory. An expiry date that is not valid means none.
    bool shareWithDMA() const { return m_shareWithDMA; }
    void setShareWithDMA(bool v);
    bool shareWithFamily() const { return m_shareWithFamily; }
    void setShareWithFamily(bool v);
    QDateTime shareWithFamilyExpires() const { return m_shareWithFamilyExpires; }
    void setShareWithFamilyExpires(const QDateTime &v);
    bool shareWithContacts() const { return m_shareWithContacts; }
    void setShareWithContacts(bool v);
    QDateTime shareWithContactsExpires() const { return m_shareWithContactsExpires; }
    void setShareWithContactsExpires(const QDateTime &v);
    bool shareWithPassword() const { return m_shareWithPassword; }
    void setShareWithPassword(bool v);
    const std::shared_ptr<ContactCollection> &shareWithContactsList() const { return m_shareWithContactsList; }
    void setShareWithContactsList(std::shared_ptr<ContactCollection> v);
    bool shareWithPublic() const { return m_shareWithPublic; }
    void setShareWithPublic(bool v);
    QDateTime shareWithPublicExpires() const { return m_shareWithPublicExpires; }
    void setShareWithPublicExpires(const QDateTime &v);
    bool shareWithFacebook() const { return m_shareWithFacebook; }
    void setShareWithFacebook(bool v);
    bool shareWithFlickr() const { return m_shareWithFlickr; }
    void setShareWithFlickr(bool v);

    bool isShared() const;
    bool hasNewContacts() const;
    std::vector<std::shared_ptr<ContactVO>> getNewContacts() const;
    // A new contact (no href yet) for the address, named by the address; nothing when the
    // list holds that address already.
    void addContactEmail(const QString &email);

    void updateVO(const AssetVO &other, std::int32_t start = -1) override;
    XmlElement::Ptr getXML() override;

    // "YYYY-MM-DD" as local midnight; an invalid date for any other text.
    static QDateTime readShareDate(const QString &text);
    static QString writeShareDate(const QDateTime &date);

private:
    void readSharing();
    void setFlag(bool &field, bool value, QStringView property);
    void setDate(QDateTime &field, const QDateTime &value, QStringView property);

    bool m_shareWithDMA = false;
    bool m_shareWithFamily = false;
    QDateTime m_shareWithFamilyExpires;
    bool m_shareWithContacts = false;
    QDateTime m_shareWithContactsExpires;
    bool m_shareWithPassword = false;
    std::shared_ptr<ContactCollection> m_shareWithContactsList;
    bool m_shareWithPublic = false;
    QDateTime m_shareWithPublicExpires;
    bool m_shareWithFacebook = false;
    bool m_shareWithFlickr = false;
};

Q_DECLARE_METATYPE(std::shared_ptr<AlbumVO>)
