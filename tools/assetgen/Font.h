#pragma once
// The game's bitmap font: white glyphs with a dark outline, rendered from DejaVu Sans Bold, written
// as one PNG page and a BMFont XML descriptor.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// The page's pixels (straight-alpha RGBA), for the sheet that also carries it.
struct FontPage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Writes font.png and FontXML.fnt into dir, and hands the page to `page` when given. False
// (with a log line) on failure.
bool makeFont(const std::string& fontDir, const std::string& outDir, int& glyphCount, FontPage* page = nullptr);

}  // namespace assetgen
