#pragma once
// A picture to draw: a region of a TextureSource (a whole picture, or one sub-picture of an
// atlas sheet), with an optional trim frame, at a number of pixels per point (scale). Its
// width and height in points are its frame's (or region's) pixels divided by the scale.

#include <memory>
#include <optional>
#include <string>

#include "engine/display/DrawList.h"

namespace eng {

// Reads one picture's pixels, at once or a part at a time.
class PictureReader {
public:
    virtual ~PictureReader() = default;
    // Reads at least that many more pixels where the format allows it; true once nothing is left
    // to read (all read, or the reading failed).
    virtual bool readSome(std::size_t pixels) = 0;
    // The whole picture, reading what is left; null when it cannot be read (logged).
    virtual std::shared_ptr<TextureSource> finish() = 0;
};

// The reader of a picture file: a QOI file (engine/image/QoiReader.h) a part at a time, a PNG at
// once; nothing else is read. The file (a regular file only) is opened on the first read. With a fallback (a PNG
// of the same picture), a file that is missing or broken is logged and the fallback read instead.
std::unique_ptr<PictureReader> pictureFileReader(const std::string& path, const std::string& fallback = {});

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
    // A picture file (PNG or QOI); a file that cannot be read is
    // logged and gives the placeholder.
    static std::shared_ptr<Texture> fromFile(const std::string& path, double scale = 1.0);
    // A picture of a known size in pixels whose pixels are read only when first needed (its
    // source asked for, or load()), or bit by bit ahead of that (readSome()). When the reader
    // fails, or gives another size, the picture shows the placeholder's checker over its whole
    // size and counts as a placeholder.
    static std::shared_ptr<Texture> deferred(int pixelWidth, int pixelHeight, double scale, std::string name,
                                             std::unique_ptr<PictureReader> reader);
    // Reads a deferred picture now (nothing to do for any other).
    void load() const;
    // Reads at least that many more of its pixels; true once it is read.
    bool readSome(std::size_t pixels) const;
    bool loaded() const { return !reader_; }
    // The magenta and black 16 x 16 checker drawn for missing pictures (one shared texture).
    static std::shared_ptr<Texture> placeholder();
    bool isPlaceholder() const;  // reads a deferred picture

    // Size in points.
    double width() const;
    double height() const;
    // Size in pixels.
    double nativeWidth() const { return frame_ ? frame_->width : region_.width; }
    double nativeHeight() const { return frame_ ? frame_->height : region_.height; }
    double scale() const { return scale_; }

    // Both read a deferred picture first.
    const TextureSource* source() const {
        if (reader_) load();
        return source_.get();
    }
    const std::shared_ptr<const TextureSource>& sourcePtr() const {
        if (reader_) load();
        return source_;
    }
    const TexRegion& region() const { return region_; }
    const std::optional<TexRegion>& frame() const { return frame_; }

private:
    mutable std::shared_ptr<const TextureSource> source_;
    TexRegion region_;
    std::optional<TexRegion> frame_;
    double scale_ = 1.0;
    // A deferred picture until it is read: its reader and its name for the log.
    mutable std::shared_ptr<PictureReader> reader_;
    mutable std::string pendingName_;
    mutable bool failed_ = false;
};

// Reads a QOI file or a PNG into RGBA pixels; null (and a log line naming the file) when it
// cannot, or the bytes are neither. A header that promises a size over the largest texture
// (qoi::kMaxSide a side), more pixels than the file can hold or than a picture may take
// (qoi::kMaxPixelBytes) is refused before anything is allocated.
std::shared_ptr<TextureSource> loadTextureSource(const std::string& path);
std::shared_ptr<TextureSource> loadTextureSourceFromMemory(const void* data, std::size_t size, const std::string& name);
// The size in pixels of a QOI file or a PNG from its first bytes; false when the file cannot be
// opened or is no regular file, is neither, or gives a size over the largest texture or the
// budget (nothing is logged).
bool readPictureSize(const std::string& path, int& width, int& height);

}  // namespace eng
