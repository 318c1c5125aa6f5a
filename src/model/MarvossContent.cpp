/*
 * Holds the library roots and the album list as one process-wide store. The constructor and clear
 * build blank folders, and initMediaSources then gives the roots of the user's sources their hrefs
 * and registers them in the asset cache. A later call does nothing until clear or dispose has
 * reset the store, so a change of user needs one of them first.
 */
#include "model/MarvossContent.h"

#include "model/AssetCache.h"
#include "model/MediaSourceVO.h"
#include "model/UserVO.h"

MarvossContent &MarvossContent::getInstance()
{
    static MarvossContent content;
    return content;
}

MarvossContent::MarvossContent()
{
    clear();
}

void MarvossContent::initMediaSources(const UserVO &user)
{
    if (m_initialized)
        return;
    for (const auto &source : user.mediaSources()) {
        if (!source)
            continue;
        const QString id = source->id();
        std::shared_ptr<FolderVO> root = id == MediaSourceVO::MY_LIBRARY ? m_myLibrary
            : id == MediaSourceVO::FAMILY_LIBRARY                        ? m_familyLibrary
            : id == MediaSourceVO::MY_COMPUTERS                          ? m_myComputers
            : id == MediaSourceVO::EXTERNAL_STORAGE                      ? m_externalStorage
                                                                         : nullptr;
        // Null sources and unknown kinds are skipped; a known root the user has no source for
        // stays out of m_rootNodes and keeps no href.
        if (!root)
            continue;
        root->setHref(source->uri());
        root->setMediaSourceRoot(true);
        AssetCache::instance().addAsset(root);
        m_rootNodes->append(root);
    }
    m_initialized = true;
    m_albumList->setHref(user.albumsURI());
    AssetCache::instance().addAsset(m_albumList);
}

void MarvossContent::clear()
{
    m_initialized = false;
    m_rootNodes = std::make_shared<ArrayCollection<FolderVO>>();
    m_myLibrary = FolderVO::create();
    m_familyLibrary = FolderVO::create();
    m_myComputers = FolderVO::create();
    m_externalStorage = FolderVO::create();
    m_albumList = FolderVO::create();
    m_themesList.clear();
}

void MarvossContent::dispose()
{
    // All five folders are disposed, listed as roots or not, before clear replaces them, since
    // afterwards the old ones can't be reached from here.
    for (const auto &root : {m_myLibrary, m_familyLibrary, m_myComputers, m_externalStorage, m_albumList})
        root->dispose();
    clear();
}
