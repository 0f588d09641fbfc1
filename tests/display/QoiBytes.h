#pragma once
// QOI files for the tests, written by the reference encoder of libqoi-dev (its copy is private
// to each test source that includes this header).

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace disptest {
namespace {
namespace reference {
#define QOI_IMPLEMENTATION
#define QOI_NO_STDIO
#include <qoi.h>
#undef QOI_IMPLEMENTATION
#undef QOI_NO_STDIO
}  // namespace reference

// An RGBA picture (bytes R, G, B, A per pixel, rows top first) as a QOI file.
[[maybe_unused]] std::vector<unsigned char> qoiBytes(const std::vector<std::uint8_t>& rgba, int w, int h) {
    const reference::qoi_desc desc{static_cast<unsigned>(w), static_cast<unsigned>(h), 4, QOI_SRGB};
    int size = 0;
    void* bytes = reference::qoi_encode(rgba.data(), &desc, &size);
    if (bytes == nullptr) return {};
    std::vector<unsigned char> out(static_cast<unsigned char*>(bytes), static_cast<unsigned char*>(bytes) + size);
    std::free(bytes);
    return out;
}

// The reference decoder's pixels (empty when it refuses the file).
[[maybe_unused]] std::vector<std::uint8_t> qoiReferencePixels(const std::vector<unsigned char>& file, int& w, int& h) {
    reference::qoi_desc desc{};
    void* px = reference::qoi_decode(file.data(), static_cast<int>(file.size()), &desc, 4);
    if (px == nullptr) return {};
    w = static_cast<int>(desc.width);
    h = static_cast<int>(desc.height);
    std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(px),
                                  static_cast<std::uint8_t*>(px) + std::size_t{desc.width} * desc.height * 4);
    std::free(px);
    return out;
}
}  // namespace
}  // namespace disptest
