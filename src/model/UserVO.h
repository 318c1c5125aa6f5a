/*
 * Presents one XML element as a user: the simple properties read and write its attributes
 * directly, so they need no members of their own. Only the three lists are held beside the
 * element. Media sources and preferences are filled by the constructor, while contacts stay empty
 * until setContacts() is called.
 */
#pragma once

#include "model/ContactVO.h"
#include "model/MediaSourceVO.h"
#include "model/PreferenceVO.h"
#include "model/RemoteVOBase.h"

// The signed-in user over the user element, with the media sources and preferences built
// from its children. Each preference shares its child element with the user's element.
class UserVO : public RemoteVOBase
{
public:
    // A null element is accepted and leaves all three lists empty.
    explicit UserVO(XmlElement::Ptr element);

    QString username() const { return getAttribute(u"username"); }
    void setUsername(const QString &v) { setTextField(u"username", u"username", v); }
    QString uri() const { return getAttribute(u"href"); }
    // The one property here whose attribute has another name: the value lives in href, while uri
    // is passed as the second name. In the other setters both names are the same.
    void setUri(const QString &v) { setTextField(u"href", u"uri", v); }
    QString displayName() const { return getAttribute(u"displayName"); }
    void setDisplayName(const QString &v) { setTextField(u"displayName", u"displayName", v); }
    // The attribute's text is interpreted by FieldRules at each call, so a flag follows the
    // element without a cached copy.
    bool isAdmin() const;
    void setIsAdmin(bool v) { setToolboxFlag(u"isAdmin", u"isAdmin", v); }
    bool isGuest() const;
    void setIsGuest(bool v) { setToolboxFlag(u"isGuest", u"isGuest", v); }
    bool isMarvossUser() const;
    void setIsMarvossUser(bool v) { setToolboxFlag(u"isMarvossUser", u"isMarvossUser", v); }
    bool isFamilyMember() const;
    void setIsFamilyMember(bool v) { setToolboxFlag(u"isFamilyMember", u"isFamilyMember", v); }
    QString albumsURI() const { return getAttribute(u"albumsURI"); }
    void setAlbumsURI(const QString &v) { setTextField(u"albumsURI", u"albumsURI", v); }
    QString themesURI() const { return getAttribute(u"themesURI"); }
    void setThemesURI(const QString &v) { setTextField(u"themesURI", u"themesURI", v); }
    QString contactsURI() const { return getAttribute(u"contactsURI"); }
    void setContactsURI(const QString &v) { setTextField(u"contactsURI", u"contactsURI", v); }
    QString SSOLoginID() const { return getAttribute(u"SSOLoginID"); }
    void setSSOLoginID(const QString &v) { setTextField(u"SSOLoginID", u"SSOLoginID", v); }

    MediaSourceList mediaSources() const { return m_mediaSources; }
    void setMediaSources(const MediaSourceList &list);
    // Returned by value: adding to the result leaves the user's own list alone, but the
    // preferences in it are the same shared objects.
    PreferenceList userPreferences() const { return m_userPreferences; }
    void setUserPreferences(const PreferenceList &list);
    ContactList contacts() const { return m_contacts; }
    void setContacts(const ContactList &list);

    // Null when no contact has exactly this address, which is also the answer before any contacts
    // are set.
    std::shared_ptr<ContactVO> getContact(const QString &email) const;
    std::shared_ptr<PreferenceVO> getPreference(const QString &name) const;
    // Puts the preference in place of the one with its name; nothing when there is none.
    void updatePreference(const std::shared_ptr<PreferenceVO> &preference);

private:
    MediaSourceList m_mediaSources;
    // May hold null entries after setUserPreferences(), so the lookups test each pointer before
    // using it.
    PreferenceList m_userPreferences;
    ContactList m_contacts;
};

Q_DECLARE_METATYPE(std::shared_ptr<UserVO>)
