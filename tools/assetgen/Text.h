#pragma once
// Text on pictures, rendered with SDL2_ttf from the DejaVu faces. FreeType shares one library
// object, so every call into SDL2_ttf goes through one lock.
#include "tools/assetgen/Canvas.h"

#include <string>

namespace assetgen {

enum class Face { SansBold, Sans, SerifBold, SansCondensedBold };

// Opens the faces from fontDir; false (and a log line) when the bold face is missing.
bool initText(const std::string& fontDir);
void shutdownText();
const std::string& fontDir();

struct TextStyle {
    Face face = Face::SansBold;
    float sizePt = 12;
    Paint fill = solid(hex(0xFFFFFF));
    Rgba outline{};
    float outlinePt = 0;
    Rgba shadow{};
    float shadowDy = 0;
    float tracking = 0;  // extra points between letters
};

// Draws UTF-8 text centred on (cx, cy) (the centre of the ink's line box). Returns the width in points.
float drawText(Canvas& c, const std::string& utf8, float cx, float cy, const TextStyle& st);
float measureText(const std::string& utf8, const TextStyle& st);

}  // namespace assetgen
