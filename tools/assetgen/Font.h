#pragma once
// The game's bitmap font: white glyphs with a dark outline, rendered from DejaVu Sans Bold, written
// as one PNG page and a BMFont XML descriptor.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// A page's pixels (straight-alpha RGBA), for the sheet that also carries it.
struct FontPage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Writes font.png and FontXML.fnt (and their @2x twins) into dir, and hands the pages to `pages`,
// one per scale of names::kScales, when given. The 1x page is the 2x one at half size and its
// figures are halved (half pixels where odd), so text is laid out the same at both scales.
// False (with a log line) on failure.
bool makeFont(const std::string& fontDir, const std::string& outDir, int& glyphCount,
              std::vector<FontPage>* pages = nullptr);

}  // namespace assetgen
