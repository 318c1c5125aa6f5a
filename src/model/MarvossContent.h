#pragma once

#include "common/IDispose.h"
#include "model/FolderVO.h"
#include "model/IAssetContentStore.h"

#include <QVariantList>

// The one content-roots store. Of its roots this client uses only the album list, to which
// the albums proxy appends a created album.
class MarvossContent : public IAssetContentStore, public IDispose
{
public:
    static MarvossContent &getInstance();

    MarvossContent(const MarvossContent &) = delete;
    MarvossContent &operator=(const MarvossContent &) = delete;

    // Once per store (until clear): sets and registers a root per known kind of source, in
    // the user's order, and the album-list root at the user's albums URI.
    void initMediaSources(const UserVO &user) override;
    // New empty roots and lists; not initialized.
    void clear() override;
    std::shared_ptr<ArrayCollection<FolderVO>> getNASList() const override { return m_rootNodes; }
    std::shared_ptr<FolderVO> familyLibrary() const override { return m_familyLibrary; }
    std::shared_ptr<FolderVO> myLibrary() const override { return m_myLibrary; }
    std::shared_ptr<FolderVO> myComputers() const override { return m_myComputers; }
    std::shared_ptr<FolderVO> externalStorage() const override { return m_externalStorage; }
    std::shared_ptr<FolderVO> albumList() const override { return m_albumList; }
    QVariantList themesList() const { return m_themesList; }
    bool initialized() const { return m_initialized; }

    void dispose() override;

private:
    MarvossContent();

    bool m_initialized = false;
    std::shared_ptr<ArrayCollection<FolderVO>> m_rootNodes;
    std::shared_ptr<FolderVO> m_myLibrary;
    std::shared_ptr<FolderVO> m_familyLibrary;
    std::shared_ptr<FolderVO> m_myComputers;
    std::shared_ptr<FolderVO> m_externalStorage;
    std::shared_ptr<FolderVO> m_albumList;
    QVariantList m_themesList;
};
