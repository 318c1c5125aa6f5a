/*
 * Keeps the published names and album listing in one static record that all the methods share. A
 * listing is stamped with the sign-in generation when stored and checked against the current one
 * when read, so no sign-out hook is needed here.
 */
#include "ui/popups/OvViewHistoryPlaces.h"

#include "common/IModuleShell.h"
#include "model/UserAlbumVO.h"

namespace {
struct Places
{
    QString product;
    QString albums;
    QString mediaLibrary;
    std::shared_ptr<UserAlbumList> listing;
    quint64 listingGeneration = 0;
};

Places &places()
{
    static Places kept;
    return kept;
}
} // namespace

QString OvViewHistoryPlaces::productName()
{
    return places().product;
}

QString OvViewHistoryPlaces::albumsName()
{
    return places().albums;
}

QString OvViewHistoryPlaces::mediaLibraryName()
{
    return places().mediaLibrary;
}

void OvViewHistoryPlaces::setHomeNames(const QString &product, const QString &albums, const QString &mediaLibrary)
{
    Places &kept = places();
    kept.product = product;
    kept.albums = albums;
    kept.mediaLibrary = mediaLibrary;
}

std::shared_ptr<UserAlbumList> OvViewHistoryPlaces::albumListing()
{
    Places &kept = places();
    // A listing stored under generation 3 and read under 4 is dropped here; callers still holding
    // the shared pointer keep theirs.
    if (kept.listing && kept.listingGeneration != IModuleShell::instance()->signInGeneration())
        kept.listing.reset();
    return kept.listing;
}

void OvViewHistoryPlaces::setAlbumListing(std::shared_ptr<UserAlbumList> listing)
{
    Places &kept = places();
    kept.listing = std::move(listing);
    kept.listingGeneration = IModuleShell::instance()->signInGeneration();
}

std::shared_ptr<UserAlbumVO> OvViewHistoryPlaces::albumOwner(const QString &owner)
{
    // Goes through albumListing() so that an outdated listing is never searched.
    const std::shared_ptr<UserAlbumList> listing = albumListing();
    if (!listing)
        return nullptr;
    for (const std::shared_ptr<UserAlbumVO> &group : listing->storedItems()) {
        // The comparison is exact and case-sensitive, and null records are skipped.
        if (group && group->owner() == owner)
            return group;
    }
    return nullptr;
}
