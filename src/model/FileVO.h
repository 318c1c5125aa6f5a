#pragma once

#include "model/MediaAssetVO.h"

// A document: any file that is not a photo, a song or a video.
class FileVO : public MediaAssetVO
{
public:
    static std::shared_ptr<FileVO> create(XmlElement::Ptr element = nullptr);
    FileVO(ConstructKey key, XmlElement::Ptr element) : MediaAssetVO(key, std::move(element)) {}
};

Q_DECLARE_METATYPE(std::shared_ptr<FileVO>)
