/*
 * Creates document records through the shared make helper, with caching on.
 */
#include "model/FileVO.h"

std::shared_ptr<FileVO> FileVO::create(XmlElement::Ptr element)
{
    return make<FileVO>(std::move(element), true);
}
