/*
 * Turns PNG bytes into tightly packed RGBA words in two stages. pngPixels first has pngSize judge
 * the header alone, so an absurd size is refused before SDL_image allocates anything for it; then
 * SDL_image decodes from memory and surfacePixels converts and copies the result. pngSize hands
 * its reason back to the caller, while the other two log theirs under the picture's name.
 */
#include "engine/image/PngReader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "engine/image/QoiReader.h"
#include "engine/runtime/Log.h"

namespace eng::image {

namespace {

constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A picture SDL_image read, as RGBA words; false (logged) when it cannot.
bool surfacePixels(SDL_Surface* loaded, const std::string& name, int& w, int& h, std::vector<std::uint32_t>& pixels) {
    if (loaded == nullptr) {
        log::error("cannot read picture {}: {}", name, IMG_GetError());
        return false;
    }
    if (loaded->w <= 0 || loaded->h <= 0) {
        log::error("cannot read picture {}: it has no pixels ({} x {})", name, loaded->w, loaded->h);
        SDL_FreeSurface(loaded);
        return false;
    }
    // The conversion makes a surface of its own, so the loaded one, which this function has to
    // free on each path, can go at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        log::error("cannot convert picture {}: {}", name, SDL_GetError());
        return false;
    }
    w = rgba->w;
    h = rgba->h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
    if (SDL_LockSurface(rgba) == 0) {
        const auto* row = static_cast<const unsigned char*>(rgba->pixels);
        // SDL may pad its rows, so the source steps by pitch bytes while the target rows lie
        // exactly w words apart.
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                        row + static_cast<std::ptrdiff_t>(y) * rgba->pitch, static_cast<std::size_t>(w) * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

bool looksLikePng(const void* data, std::size_t size) {
    return size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0;
}

bool pngSize(const unsigned char* head, std::size_t got, std::size_t fileSize, int& width, int& height,
             std::string& error) {
    // The length is tested first: past this point head holds at least 26 bytes, enough for the
    // fixed offsets read below, the last being 25.
    if (got < kPngHead || !looksLikePng(head, got) || std::memcmp(head + 12, "IHDR", 4) != 0) {
        error = "not a PNG header";
        return false;
    }
    const auto be = [&](std::size_t at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
               std::uint32_t{head[at + 3]};
    };
    const std::uint32_t w = be(16), h = be(20);
    if (w == 0 || h == 0 || w > qoi::kMaxSide || h > qoi::kMaxSide) {
        error = "a size of " + std::to_string(w) + " x " + std::to_string(h) + " (the largest texture is " +
                std::to_string(qoi::kMaxSide) + " x " + std::to_string(qoi::kMaxSide) + ")";
        return false;
    }
    if (fileSize > 0) {
        // Samples per pixel by colour type; 0 marks a type PNG does not define, for which the test
        // is skipped and the decoder left to judge.
        static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
        const unsigned depth = head[24], type = head[25];
        const int channels = type < 7 ? kChannels[type] : 0;
        // An unpacked row is one filter byte plus its samples rounded up to whole bytes. A 4096 x
        // 4096 picture in 8-bit RGBA has rows of 16385 bytes, 67112960 in all, so a file under
        // 65031 bytes is refused.
        const std::uint64_t rowBytes = 1 + (std::uint64_t{w} * depth * static_cast<unsigned>(channels) + 7) / 8;
        if (channels > 0 && (rowBytes * h) / 1032 > fileSize) {
            error = "the header promises " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than its " +
                    std::to_string(fileSize) + " bytes can hold";
            return false;
        }
    }
    if (!qoi::withinBudget(w, h, error)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool pngPixels(const void* data, std::size_t size, const std::string& name, int& w, int& h,
               std::vector<std::uint32_t>& pixels) {
    // SDL_RWFromConstMem takes the size as an int, so a larger one must be stopped before the
    // cast.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        log::error("cannot read picture {}: the file is too large", name);
        return false;
    }
    if (!looksLikePng(data, size)) {
        log::error("cannot read picture {}: neither a PNG nor a QOI picture (no other kind is read)", name);
        return false;
    }
    std::string error;
    int pw = 0, ph = 0;
    if (!pngSize(static_cast<const unsigned char*>(data), size, size, pw, ph, error)) {
        log::error("cannot read picture {}: {}", name, error);
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) {
        log::error("cannot read picture {}: {}", name, SDL_GetError());
        return false;
    }
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    // IMG_LoadPNG_RW leaves the stream open and the surface holds its own pixels, so the stream is
    // closed here whether loading worked or not.
    SDL_RWclose(rw);
    return surfacePixels(loaded, name, w, h, pixels);
}

}  // namespace eng::image
