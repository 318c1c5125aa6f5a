/*
 * Pairs an owner name with a shared list of albums; only a change of owner is announced from here.
 */
#pragma once

#include "model/AlbumVO.h"
#include "model/ArrayCollection.h"
#include "model/EventDispatcher.h"

using AlbumList = ArrayCollection<AlbumVO>;

// The albums of one owner, in the order they were added.
class UserAlbumVO : public EventDispatcher
{
public:
    UserAlbumVO() : m_albums(std::make_shared<AlbumList>()) {}

    QString owner() const { return m_owner; }
    void setOwner(const QString &value);
    const std::shared_ptr<AlbumList> &albums() const { return m_albums; }
    const std::shared_ptr<AlbumList> &getAlbums() const { return m_albums; }
    void addAlbum(const std::shared_ptr<AlbumVO> &album) { m_albums->append(album); }

private:
    QString m_owner;
    // Created with the object and not replaced afterwards, so whoever keeps the pointer sees later
    // additions and can also alter the list.
    std::shared_ptr<AlbumList> m_albums;
};

Q_DECLARE_METATYPE(std::shared_ptr<UserAlbumVO>)
