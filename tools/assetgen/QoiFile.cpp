/*
 * Encodes a raw RGBA buffer to QOI in memory, then writes the bytes out in one piece.
 */
#include "tools/assetgen/QoiFile.h"

#include "engine/runtime/Log.h"

#include <cstdlib>
#include <fstream>

#define QOI_IMPLEMENTATION
#define QOI_NO_STDIO
#include <qoi.h>

namespace assetgen {

bool saveQoi(const std::vector<uint8_t>& rgba, int w, int h, const std::string& path) {
    // The encoder sees only a pointer and the dimensions, so the length must match exactly: 2 x 3
    // pixels need 24 bytes.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        eng::log::error("assetgen: {}: {} bytes are no {} x {} picture", path, rgba.size(), w, h);
        return false;
    }
    const qoi_desc desc{static_cast<unsigned>(w), static_cast<unsigned>(h), 4, QOI_SRGB};
    int size = 0;
    void* bytes = qoi_encode(rgba.data(), &desc, &size);
    if (bytes == nullptr) {
        eng::log::error("assetgen: cannot encode {} ({} x {})", path, w, h);
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), size);
    out.close();
    // The encoder's buffer belongs to the caller; freeing it before the check covers both
    // outcomes.
    std::free(bytes);
    // A failed open, write or close all show here.
    if (!out) {
        eng::log::error("assetgen: cannot write {}", path);
        return false;
    }
    return true;
}

}  // namespace assetgen
