#pragma once
// Packs drawn pictures into one sheet and writes the sheet and its Starling-style descriptor.
#include "tools/assetgen/Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

struct AtlasEntry {
    std::string name;
    int width = 0, height = 0;  // the picture's pixels
    std::vector<uint8_t> rgba;  // straight alpha, row by row
    bool trim = true;           // false: kept whole (a page whose own descriptor points into it)
    int x = 0, y = 0;           // pixel position of the kept part inside the sheet (filled by packAtlas)
    // The part of the picture kept on the sheet, in its pixels (filled by trimAtlas; the whole
    // picture when not trimmed). What is cut off is fully transparent.
    int keepX = 0, keepY = 0, keepW = -1, keepH = -1;
    // The picture's full size in pixels when it is not its pixels' (at 1x, half of the 2x
    // picture's size, which may end on half a pixel); below 0: its pixels'.
    double frameW = -1, frameH = -1;

    static AtlasEntry of(std::string name, const Canvas& picture) {
        return {std::move(name), picture.pixelWidth(), picture.pixelHeight(), picture.rgba8()};
    }
    int keptWidth() const { return keepW < 0 ? width : keepW; }
    int keptHeight() const { return keepH < 0 ? height : keepH; }
    bool trimmed() const { return keepX != 0 || keepY != 0 || keptWidth() != width || keptHeight() != height; }
    bool framed() const { return trimmed() || frameW >= 0 || frameH >= 0; }
    double fullWidth() const { return frameW >= 0 ? frameW : width; }
    double fullHeight() const { return frameH >= 0 ? frameH : height; }
};

struct AtlasSheet {
    int width = 0, height = 0;
    std::vector<AtlasEntry> entries;
};

inline constexpr int kAtlasGap = 2;      // clear pixels between two extruded pictures
inline constexpr int kAtlasExtrude = 1;  // edge pixels repeated around each picture
inline constexpr int kAtlasMaxSide = 4096;

// Cuts the fully transparent margins off every picture, keeping one clear pixel around what is
// drawn (so filtering sees the same neighbours) and edges on multiples of `align` pixels (whole
// points, so a picture drawn at its size samples the same pixels). The descriptor then gives
// each trimmed picture a frame of its full size: it is drawn exactly where and as large as before,
// but no time goes on its empty margins.
void trimAtlas(AtlasSheet& sheet, int align);
// Places every entry (shelves, tallest first). Returns false when they do not fit 4096 x 4096.
bool packAtlas(AtlasSheet& sheet);
// Copies the pictures (with extruded edges) into straight-alpha RGBA.
std::vector<uint8_t> composeAtlas(const AtlasSheet& sheet);
// The descriptor XML: <TextureAtlas imagePath=.. scale=..><SubTexture name x y width height/>...
std::string atlasXml(const AtlasSheet& sheet, const std::string& imagePath, int scale);

}  // namespace assetgen
