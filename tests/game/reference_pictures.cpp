/*
 * Turns the harness's rendered stage into a small RGB picture, stores and reloads such pictures as
 * PNG, and measures or shows how two of them differ. A picture with no bytes is the failure value
 * of the capture: saving refuses it and comparing never passes it. Both the count and the red
 * marking go through one per-pixel test, so for pictures of equal size the red pixels are the ones
 * counted.
 */
#include "tests/game/reference_pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/GameHarness.h"

namespace orv::test::pictures {

Picture halvedStage(GameHarness& h) {
    Picture p;
    if (!h.render()) return p;
    p.width = 400;
    p.height = 240;
    p.rgb.assign(static_cast<std::size_t>(p.width) * p.height * 3, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const eng::Color c = h.pixel(2 * x + dx, 2 * y + dy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                }
            std::uint8_t* o = p.at(x, y);
            // Takes the rounded mean, then rounds it to the nearest multiple of 8: a sum of 406
            // gives 102, then 106, stored as 104. The cap at 255 matters for bright pixels: a mean
            // of 253 would become 257, which the mask turns into 0 instead of 248.
            for (int k = 0; k < 3; ++k) o[k] = static_cast<std::uint8_t>(std::min(255, (sum[k] + 2) / 4 + 4) & 0xF8);
        }
    return p;
}

bool save(const Picture& p, const std::filesystem::path& file) {
    if (p.rgb.empty()) return false;
    std::filesystem::create_directories(file.parent_path());
    // The surface borrows the picture's bytes without copying, so p must outlive it; freeing the
    // surface leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.rgb.data()), p.width, p.height, 24,
                                                        p.width * 3, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::optional<Picture> load(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return std::nullopt;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(raw);
    if (!s) return std::nullopt;
    Picture p;
    p.width = s->w;
    p.height = s->h;
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    // Copied row by row because SDL may pad rows, so pitch can exceed width * 3.
    for (int y = 0; y < p.height; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                    p.width * 3, p.at(0, y));
    SDL_FreeSurface(s);
    return p;
}

namespace {
// Strictly more than the threshold: a gap of 40 passes, 41 differs.
bool differs(const std::uint8_t* a, const std::uint8_t* b) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(int(a[k]) - int(b[k])) > kThreshold) return true;
    return false;
}
}  // namespace

Difference compare(const Picture& live, const Picture& reference) {
    Difference d;
    // Two empty pictures also count as unequal, which keeps the division below from dividing by
    // zero; share then stays 1.
    d.sameSize = live.width == reference.width && live.height == reference.height && !live.rgb.empty();
    if (!d.sameSize) return d;
    for (int y = 0; y < live.height; ++y)
        for (int x = 0; x < live.width; ++x) d.differing += differs(live.at(x, y), reference.at(x, y));
    // At 400 x 240, 480 differing pixels give exactly 0.005 and pass; 481 fail.
    d.share = static_cast<double>(d.differing) / (static_cast<double>(live.width) * live.height);
    return d;
}

Picture sideBySide(const Picture& live, const Picture& reference) {
    const int w = std::max(live.width, reference.width), h = std::max(live.height, reference.height);
    Picture out;
    out.width = 3 * w;
    out.height = h;
    out.rgb.assign(static_cast<std::size_t>(out.width) * h * 3, 0);
    auto blit = [&](const Picture& p, int left) {
        for (int y = 0; y < p.height; ++y) std::copy_n(p.at(0, y), p.width * 3, out.at(left, y));
    };
    blit(reference, 0);
    blit(live, w);
    const bool same = live.width == reference.width && live.height == reference.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* o = out.at(2 * w + x, y);
            // With unequal sizes the whole third panel turns red, and neither picture is read
            // outside its bounds.
            if (!same || y >= reference.height || x >= reference.width) {
                o[0] = 255, o[1] = 0, o[2] = 0;
                continue;
            }
            const std::uint8_t* r = reference.at(x, y);
            if (differs(live.at(x, y), r)) {
                o[0] = 255, o[1] = 0, o[2] = 0;
            } else {
                // Grey stays within 40 to 125, dim enough for the red to stand out.
                const auto grey = static_cast<std::uint8_t>((r[0] + r[1] + r[2]) / 9 + 40);
                o[0] = o[1] = o[2] = grey;
            }
        }
    return out;
}

}  // namespace orv::test::pictures
