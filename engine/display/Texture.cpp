#include "engine/display/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>

#include "engine/runtime/Log.h"

namespace eng {

namespace {
std::atomic<std::uint64_t> g_nextSourceId{1};

std::shared_ptr<TextureSource> fromSurface(SDL_Surface* loaded, const std::string& name) {
    if (loaded == nullptr) {
        log::error("cannot read picture {}: {}", name, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        log::error("cannot convert picture {}: {}", name, SDL_GetError());
        return nullptr;
    }
    const int w = rgba->w, h = rgba->h;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_LockSurface(rgba) == 0) {
        const auto* row = static_cast<const unsigned char*>(rgba->pixels);
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                        row + static_cast<std::ptrdiff_t>(y) * rgba->pitch, static_cast<std::size_t>(w) * 4);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return std::make_shared<TextureSource>(name, w, h, std::move(pixels));
}
}  // namespace

TextureSource::TextureSource(std::string name, int width, int height, std::vector<std::uint32_t> rgba)
    : name_(std::move(name)), width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height),
      pixels_(std::move(rgba)), id_(g_nextSourceId++) {
    const std::size_t want = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (pixels_.size() != want) {
        // A renderer reads width x height words: never hand it a shorter buffer.
        log::error("picture {}: {} pixels given for {} x {}", name_, pixels_.size(), width_, height_);
        pixels_.resize(want, 0u);
    }
}

Texture::Texture(std::shared_ptr<const TextureSource> source, TexRegion region, std::optional<TexRegion> frame,
                 double scale)
    : source_(std::move(source)), region_(region), frame_(frame), scale_(scale > 0 ? scale : 1.0) {}

std::shared_ptr<Texture> Texture::fromSource(std::shared_ptr<const TextureSource> source, double scale) {
    if (!source) return placeholder();
    const TexRegion r{0, 0, static_cast<double>(source->width()), static_cast<double>(source->height())};
    return std::make_shared<Texture>(std::move(source), r, std::nullopt, scale);
}

std::shared_ptr<Texture> Texture::fromRegion(const std::shared_ptr<Texture>& parent, TexRegion region,
                                             std::optional<TexRegion> frame, std::optional<double> scale) {
    if (!parent) return placeholder();
    TexRegion r = region;
    r.x += parent->region_.x;
    r.y += parent->region_.y;
    return std::make_shared<Texture>(parent->source_, r, frame, scale.value_or(parent->scale_));
}

std::shared_ptr<Texture> Texture::fromFile(const std::string& path, double scale) {
    auto src = loadTextureSource(path);
    if (!src) return placeholder();
    return fromSource(std::move(src), scale);
}

std::shared_ptr<Texture> Texture::placeholder() {
    static const std::shared_ptr<Texture> tex = [] {
        std::vector<std::uint32_t> px(16 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                px[static_cast<std::size_t>(y * 16 + x)] = ((x / 4 + y / 4) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
        auto src = std::make_shared<TextureSource>("placeholder", 16, 16, std::move(px));
        return std::make_shared<Texture>(src, TexRegion{0, 0, 16, 16});
    }();
    return tex;
}

bool Texture::isPlaceholder() const { return source_ == placeholder()->source_; }

double Texture::width() const { return nativeWidth() / scale_; }
double Texture::height() const { return nativeHeight() / scale_; }

std::shared_ptr<TextureSource> loadTextureSource(const std::string& path) {
    return fromSurface(IMG_Load(path.c_str()), path);
}

std::shared_ptr<TextureSource> loadTextureSourceFromMemory(const void* data, std::size_t size,
                                                           const std::string& name) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) {
        log::error("cannot read picture {}: {}", name, SDL_GetError());
        return nullptr;
    }
    return fromSurface(IMG_Load_RW(rw, 1), name);
}

}  // namespace eng
