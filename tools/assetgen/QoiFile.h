#pragma once
// Writes straight-alpha RGBA pixels as a QOI file (the format of Debian's libqoi-dev).
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// False (logged) when the file cannot be written.
bool saveQoi(const std::vector<uint8_t>& rgba, int w, int h, const std::string& path);

}  // namespace assetgen
