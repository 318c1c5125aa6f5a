/*
 * Builds the user's media sources and preferences once, from the element's children, and
 * afterwards serves them from member lists. The flags, in contrast, are worked out from the
 * element's attributes at each call. Lookups walk the lists in order and return the first match.
 */
#include "model/UserVO.h"

#include "model/FieldRules.h"
#include "model/ToolBoxBuilders.h"

UserVO::UserVO(XmlElement::Ptr element) : RemoteVOBase(std::move(element))
{
    // The parameter has been moved from by now, so the stored element is tested. Without one the
    // lists stay empty.
    if (!m_objDef)
        return;
    // Several containers of the same name are joined into one list, in document order.
    for (const XmlElement::Ptr &sources : m_objDef->childrenNamed(u"mediaSources"))
        m_mediaSources += ToolBox::buildMediaSources(sources->childrenNamed(u"mediaSource"));
    for (const XmlElement::Ptr &prefs : m_objDef->childrenNamed(u"preferences")) {
        for (const XmlElement::Ptr &p : prefs->childrenNamed(u"preference"))
            m_userPreferences.append(std::make_shared<PreferenceVO>(p));
    }
}

bool UserVO::isAdmin() const { return FieldRules::toolboxBoolean(getAttribute(u"isAdmin")); }
bool UserVO::isGuest() const { return FieldRules::toolboxBoolean(getAttribute(u"isGuest")); }
bool UserVO::isMarvossUser() const { return FieldRules::toolboxBoolean(getAttribute(u"isMarvossUser")); }
bool UserVO::isFamilyMember() const { return FieldRules::toolboxBoolean(getAttribute(u"isFamilyMember")); }

void UserVO::setMediaSources(const MediaSourceList &list)
{
    // Only the member list is handed over here; the child elements the list was first built from
    // are not rebuilt.
    setBindable(m_mediaSources, list, u"mediaSources");
}

void UserVO::setUserPreferences(const PreferenceList &list)
{
    setBindable(m_userPreferences, list, u"userPreferences");
}

void UserVO::setContacts(const ContactList &list)
{
    setBindable(m_contacts, list, u"contacts");
}

std::shared_ptr<ContactVO> UserVO::getContact(const QString &email) const
{
    for (const auto &c : m_contacts) {
        // Null entries are passed over, and the comparison is exact, so letter case counts.
        if (c && c->contactEmail() == email)
            return c;
    }
    return nullptr;
}

std::shared_ptr<PreferenceVO> UserVO::getPreference(const QString &name) const
{
    for (const auto &p : m_userPreferences) {
        if (p && p->name() == name)
            return p;
    }
    return nullptr;
}

void UserVO::updatePreference(const std::shared_ptr<PreferenceVO> &preference)
{
    if (!preference)
        return;
    const QString name = preference->name();
    for (qsizetype i = 0; i < m_userPreferences.size(); ++i) {
        if (m_userPreferences[i] && m_userPreferences[i]->name() == name) {
            // Takes over the old entry's position and ends the search, so a later duplicate of the
            // name stays. No property change is announced here.
            m_userPreferences[i] = preference;
            return;
        }
    }
}
