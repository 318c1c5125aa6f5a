/*
 * Holds the geometry of one folder picture size as a plain value, filled in one step by the full
 * constructor or left at its defaults, and compared as a whole.
 */
#pragma once

#include <cstdint>

// The layout numbers of one folder picture size: the size and places of the two child
// pictures and of the masks that cut them. Each is -1 until set.
class FolderThumbnailLayoutProperties
{
public:
    FolderThumbnailLayoutProperties() = default;
    // All ten arguments have the same type, so two in the wrong order still compile. In the
    // initialiser list the name in brackets is the parameter, which hides the member.
    FolderThumbnailLayoutProperties(std::int32_t thumbnailWidth, std::int32_t thumbnailHeight,
                                    std::int32_t thumbnail1MaskWidth, std::int32_t thumbnail2MaskWidth,
                                    std::int32_t thumbnail1XPos, std::int32_t thumbnail2XPos,
                                    std::int32_t thumbnailYPos, std::int32_t thumbnail1MaskXPos,
                                    std::int32_t thumbnail2MaskXPos, std::int32_t thumbnailMaskYPos)
        : thumbnailWidth(thumbnailWidth),
          thumbnailHeight(thumbnailHeight),
          thumbnail1MaskWidth(thumbnail1MaskWidth),
          thumbnail2MaskWidth(thumbnail2MaskWidth),
          thumbnail1XPos(thumbnail1XPos),
          thumbnail2XPos(thumbnail2XPos),
          thumbnailYPos(thumbnailYPos),
          thumbnail1MaskXPos(thumbnail1MaskXPos),
          thumbnail2MaskXPos(thumbnail2MaskXPos),
          thumbnailMaskYPos(thumbnailMaskYPos)
    {
    }

    // Compares field by field; the compiler derives != from it.
    bool operator==(const FolderThumbnailLayoutProperties &) const = default;

    std::int32_t thumbnailWidth = -1;
    std::int32_t thumbnailHeight = -1;
    std::int32_t thumbnail1MaskWidth = -1;
    std::int32_t thumbnail2MaskWidth = -1;
    std::int32_t thumbnail1XPos = -1;
    std::int32_t thumbnail2XPos = -1;
    // Serves both pictures: the folder layout puts the second one lower by four fifths of it, so
    // 25 becomes 45.
    std::int32_t thumbnailYPos = -1;
    std::int32_t thumbnail1MaskXPos = -1;
    std::int32_t thumbnail2MaskXPos = -1;
    std::int32_t thumbnailMaskYPos = -1;
};
