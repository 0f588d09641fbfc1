#pragma once
// A picture to draw: a region of a TextureSource (a whole picture, or one sub-picture of an
// atlas sheet), with an optional trim frame, at a number of pixels per point (scale). Its
// width and height in points are its frame's (or region's) pixels divided by the scale.

#include <memory>
#include <optional>
#include <string>

#include "engine/display/DrawList.h"

namespace eng {

// Pixels of a source; for a frame, x and y are where the frame's corner lies relative to the
// region's corner (zero or negative: the trimmed-off margin), width and height its full size.
struct TexRegion {
    double x = 0, y = 0, width = 0, height = 0;
};

class Texture {
public:
    Texture(std::shared_ptr<const TextureSource> source, TexRegion region,
            std::optional<TexRegion> frame = std::nullopt, double scale = 1.0);

    // The whole source.
    static std::shared_ptr<Texture> fromSource(std::shared_ptr<const TextureSource> source, double scale = 1.0);
    // A region (in pixels of the parent's source, relative to the parent's region).
    static std::shared_ptr<Texture> fromRegion(const std::shared_ptr<Texture>& parent, TexRegion region,
                                               std::optional<TexRegion> frame = std::nullopt,
                                               std::optional<double> scale = std::nullopt);
    // A PNG file; a file that cannot be read is logged and gives the placeholder.
    static std::shared_ptr<Texture> fromFile(const std::string& path, double scale = 1.0);
    // The magenta and black 16 x 16 checker drawn for missing pictures (one shared texture).
    static std::shared_ptr<Texture> placeholder();
    bool isPlaceholder() const;

    // Size in points.
    double width() const;
    double height() const;
    // Size in pixels.
    double nativeWidth() const { return frame_ ? frame_->width : region_.width; }
    double nativeHeight() const { return frame_ ? frame_->height : region_.height; }
    double scale() const { return scale_; }

    const TextureSource* source() const { return source_.get(); }
    const std::shared_ptr<const TextureSource>& sourcePtr() const { return source_; }
    const TexRegion& region() const { return region_; }
    const std::optional<TexRegion>& frame() const { return frame_; }

private:
    std::shared_ptr<const TextureSource> source_;
    TexRegion region_;
    std::optional<TexRegion> frame_;
    double scale_ = 1.0;
};

// Reads a PNG (or any picture SDL_image reads) into RGBA pixels; null (and a log line naming
// the file) when it cannot.
std::shared_ptr<TextureSource> loadTextureSource(const std::string& path);
std::shared_ptr<TextureSource> loadTextureSourceFromMemory(const void* data, std::size_t size,
                                                           const std::string& name);

}  // namespace eng
