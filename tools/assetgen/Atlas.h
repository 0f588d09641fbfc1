#pragma once
// Packs drawn pictures into one sheet and writes the sheet and its Starling-style descriptor.
#include "tools/assetgen/Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

struct AtlasEntry {
    std::string name;
    const Canvas* picture;
    int x = 0, y = 0;  // pixel position of the picture inside the sheet (filled by packAtlas)
};

struct AtlasSheet {
    int width = 0, height = 0;
    std::vector<AtlasEntry> entries;
};

inline constexpr int kAtlasGap = 2;      // clear pixels between two extruded pictures
inline constexpr int kAtlasExtrude = 1;  // edge pixels repeated around each picture
inline constexpr int kAtlasMaxSide = 4096;

// Places every entry (shelves, tallest first). Returns false when they do not fit 4096 x 4096.
bool packAtlas(AtlasSheet& sheet);
// Copies the pictures (with extruded edges) into straight-alpha RGBA.
std::vector<uint8_t> composeAtlas(const AtlasSheet& sheet);
// The descriptor XML: <TextureAtlas imagePath=.. scale="2"><SubTexture name x y width height/>...
std::string atlasXml(const AtlasSheet& sheet, const std::string& imagePath, int scale);

}  // namespace assetgen
