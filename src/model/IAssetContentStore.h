#pragma once

#include "model/ArrayCollection.h"

#include <memory>

class FolderVO;
class UserVO;

// The content roots: one root folder per kind of media source and the album-list root.
class IAssetContentStore
{
public:
    virtual ~IAssetContentStore() = default;

    virtual void initMediaSources(const UserVO &user) = 0;
    virtual void clear() = 0;
    virtual std::shared_ptr<ArrayCollection<FolderVO>> getNASList() const = 0;
    virtual std::shared_ptr<FolderVO> familyLibrary() const = 0;
    virtual std::shared_ptr<FolderVO> myLibrary() const = 0;
    virtual std::shared_ptr<FolderVO> myComputers() const = 0;
    virtual std::shared_ptr<FolderVO> externalStorage() const = 0;
    virtual std::shared_ptr<FolderVO> albumList() const = 0;
};
