#pragma once
// PNG pictures: the size from a PNG's first bytes, checked before anything is decoded, and the
// whole picture decoded into RGBA words (one 0xAABBGGRR word a pixel, as TextureSource keeps
// them) by SDL_image's PNG reader alone (bytes of any other format are refused, never guessed
// at). SDL stays inside this part.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::image {

// The PNG signature and the IHDR chunk up to its colour type.
inline constexpr std::size_t kPngHead = 26;

bool looksLikePng(const void* data, std::size_t size);

// A PNG's size from its first bytes; false (with why) when the header is broken or promises a
// size over the largest texture or the budget of a picture (qoi::kMaxPixelBytes). With the
// whole file (fileSize > 0), also false when it promises more pixels than its bytes can hold
// (deflate packs at most 1032 bytes into one).
bool pngSize(const unsigned char* head, std::size_t got, std::size_t fileSize, int& width, int& height,
             std::string& error);

// A PNG picture from its bytes, its header checked before it is decoded. False (logged under
// `name`) when the bytes are no PNG or it cannot be read.
bool pngPixels(const void* data, std::size_t size, const std::string& name, int& w, int& h,
               std::vector<std::uint32_t>& pixels);

}  // namespace eng::image
