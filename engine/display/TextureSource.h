#pragma once
// The pixels of one picture or sheet (RGBA8, row-major, straight alpha). Renderers keep their own
// copy keyed by id(). A picture read from a file can give up its pixels once a renderer holds
// them (dropPixels) and reads them from the file again whenever they are next asked for.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Takes a picture's pixels a band of whole rows at a time: the first row, the rows, their words.
using PixelBand = std::function<void(int row, int rows, const std::uint32_t* words)>;
// Reads a picture of width x height pixels again, handing it on band by band, top to bottom;
// false when it cannot (or finds another size), logged by it.
using PixelReread = std::function<bool(int width, int height, const PixelBand& take)>;

class TextureSource {
public:
    TextureSource(std::string name, int width, int height, std::vector<std::uint32_t> rgba, PixelReread reread = {});
    // A picture whose pixels stay in its file until first asked for.
    struct InFile {};
    TextureSource(InFile, std::string name, int width, int height, PixelReread reread);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // One 0xAABBGGRR word per pixel (bytes R, G, B, A in memory order), read again (and kept)
    // when they were given up.
    const std::vector<std::uint32_t>& pixels() const;
    // Hands the pixels on band by band: the copy held, else straight from the file, keeping
    // nothing. A file that fails gives the magenta and black checker (logged).
    void readBands(const PixelBand& take) const;
    bool holdsPixels() const { return !dropped_; }
    // Frees the pixels when the file can give them again; true when it did.
    bool dropPixels() const;
    std::uint64_t id() const { return id_; }
    // Every pixel at full alpha (worked out on the first ask, or on any whole read).
    bool opaque() const;

private:
    std::string name_;
    int width_, height_;
    mutable std::vector<std::uint32_t> pixels_;
    PixelReread reread_;
    mutable bool dropped_ = false;
    std::uint64_t id_;
    mutable int opaque_ = -1;
};

}  // namespace eng
