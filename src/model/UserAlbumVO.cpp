/*
 * Stores a changed owner before notifying, so listeners already read the new value.
 */
#include "model/UserAlbumVO.h"

void UserAlbumVO::setOwner(const QString &value)
{
    if (value == m_owner)
        return;
    const QString old = std::exchange(m_owner, value);
    notifyPropertyChange(u"owner", old, value);
}
