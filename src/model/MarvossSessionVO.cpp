/*
 * Cuts the session id from the href: "a/b/42" gives "42", and an href without a slash is taken
 * whole, as lastIndexOf then returns -1.
 */
#include "model/MarvossSessionVO.h"

MarvossSessionVO::MarvossSessionVO(XmlElement::Ptr element) : RemoteVOBase(std::move(element))
{
    const QString h = href();
    m_sessionID = h.mid(h.lastIndexOf(u'/') + 1);
}
