#pragma once

#include "services/AlbumsProxy.h"

#include <QString>

#include <memory>

class UserAlbumVO;

// What the screens publish for the navigation history, which cannot ask them itself (the kit
// names screens only by their registered names): the names of the home screen's places, and
// the last album owners listing.
//
// The listing belongs to the sign-in it was received under (IModuleShell::signInGeneration):
// read under another one, by the same user or anyone else, it counts as none and is dropped.
class OvViewHistoryPlaces
{
public:
    // Empty until the home screen stores them; never cleared.
    static QString productName();
    static QString albumsName();
    static QString mediaLibraryName();
    static void setHomeNames(const QString &product, const QString &albums, const QString &mediaLibrary);

    // The last listing, with its all-albums owner; null when none is kept for this sign-in.
    static std::shared_ptr<UserAlbumList> albumListing();
    // Kept for the sign-in of now; null forgets it.
    static void setAlbumListing(std::shared_ptr<UserAlbumList> listing);
    // The first owner record of the last listing whose owner text is `owner`; null when none.
    static std::shared_ptr<UserAlbumVO> albumOwner(const QString &owner);

    OvViewHistoryPlaces() = delete;
};
