#pragma once
// The game's bitmap font: white glyphs with a dark outline, rendered from DejaVu Sans Bold, written
// as one PNG page and a BMFont XML descriptor.
#include <string>

namespace assetgen {

// Writes font.png and FontXML.fnt into dir. False (with a log line) on failure.
bool makeFont(const std::string& fontDir, const std::string& outDir, int& glyphCount);

}  // namespace assetgen
