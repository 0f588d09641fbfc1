/*
 * Turns picture files or bytes in memory into TextureSource pixels, and wraps those sources in
 * Texture objects that describe what part to draw and at which scale. A source either holds its
 * words or is dropped and gets them through a PixelReread, so code that must not care which goes
 * through readBands(), pixels() or opaque(). Textures share sources by pointer, and a deferred one
 * has none until load() takes it from its PictureReader. Failures in files end in a magenta and
 * black checker rather than a null source inside a Texture.
 */
#include "engine/display/Texture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "engine/image/FileBytes.h"
#include "engine/image/PngReader.h"
#include "engine/image/QoiReader.h"
#include "engine/runtime/AssetFile.h"
#include "engine/runtime/Log.h"

namespace eng {

namespace {
// Starts at 1 and is raised atomically, so sources made on different threads still get different
// ids.
std::atomic<std::uint64_t> g_nextSourceId{1};

// The picture files themselves are read by the engine's image part.
using image::FileBytes;
using image::kPngHead;
using image::pngPixels;
using image::pngSize;

// The magenta and black checker of missing pictures, in squares of `square` pixels.
std::shared_ptr<TextureSource> checker(const std::string& name, int w, int h, int square) {
    // Both sides are widened before multiplying, so the product is not computed in int.
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                ((x / square + y / square) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
    return std::make_shared<TextureSource>(name, w, h, std::move(px));
}

// Rows of this many pixels at most are read again at a time.
constexpr std::size_t kBandPixels = std::size_t{1} << 18;

// Hands on the picture file at path band by band (QOI), or whole (a PNG), checking every
// chunk on the way; false (with why) when it cannot or it is not width x height.
bool readFileBands(const std::string& path, int width, int height, const PixelBand& take, std::string& error) {
    FileBytes bytes;
    if (!bytes.open(path, error)) return false;
    if (qoi::looksLikeQoi(bytes.data(), bytes.size())) {
        qoi::Decoder d(bytes.data(), bytes.size());
        if (!d.start(error)) return false;
        if (d.width() != width || d.height() != height) {
            error = "it is " + std::to_string(d.width()) + " x " + std::to_string(d.height()) + " now";
            return false;
        }
        // Whole rows only: a width of 1024 gives 262144 / 1024 = 256 rows a band, and a height of
        // 600 is then handed on as 256, 256 and 88 rows. The max keeps one row a band for a
        // picture wider than kBandPixels, where the division gives 0 and the loop would not
        // advance.
        const int rows = std::max(1, static_cast<int>(kBandPixels / static_cast<std::size_t>(width)));
        std::vector<std::uint32_t> band(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width));
        for (int y = 0; y < height; y += rows) {
            const int n = std::min(rows, height - y);
            if (!d.next(band.data(), static_cast<std::size_t>(n) * static_cast<std::size_t>(width), error))
                return false;
            // Bands go out before the later chunks are checked, so a false return can follow rows
            // that were already taken. Callers must be ready to start over.
            take(y, n, band.data());
        }
        return true;
    }
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    if (!pngPixels(bytes.data(), bytes.size(), path, w, h, px)) {
        error = "it does not read";
        return false;
    }
    if (w != width || h != height) {
        error = "it is " + std::to_string(w) + " x " + std::to_string(h) + " now";
        return false;
    }
    take(0, h, px.data());
    return true;
}

// Reads the picture file at path again whenever its pixels are asked for; when it fails (logged),
// the fallback file of the same picture from its first row, when there is one.
PixelReread rereadFile(std::string path, std::string fallback = {}) {
    // The paths are kept by value because the source may ask for its pixels long after the
    // caller's strings are gone. The size comes in with each call, so a file replaced by one of
    // another size is refused instead of being read into the old layout.
    return [path = std::move(path), fallback = std::move(fallback)](int width, int height, const PixelBand& take) {
        std::string error;
        if (readFileBands(path, width, height, take, error)) return true;
        log::error("cannot read picture {}: {}", path, error);
        if (fallback.empty()) return false;
        log::warn("picture {}: reading {} instead", path, fallback);
        error.clear();
        // This may come after some bands of the first file were taken. It begins again at row 0,
        // which readBands() takes as the sign to reset its count.
        if (readFileBands(fallback, width, height, take, error)) return true;
        log::error("cannot read picture {}: {}", fallback, error);
        return false;
    };
}
}  // namespace

TextureSource::TextureSource(std::string name, int width, int height, std::vector<std::uint32_t> rgba,
                             PixelReread reread)
    : name_(std::move(name)),
      width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      pixels_(std::move(rgba)),
      reread_(std::move(reread)),
      id_(g_nextSourceId++) {
    const std::size_t want = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (pixels_.size() != want) {
        // A renderer reads width x height words: never hand it a shorter buffer.
        log::error("picture {}: {} pixels given for {} x {}", name_, pixels_.size(), width_, height_);
        // Missing words become 0 (fully transparent) and surplus ones are cut off: 10 words given
        // for 4 x 4 are followed by 6 zeros.
        pixels_.resize(want, 0u);
    }
}

// Starts out dropped: nothing is read here, and the first use of the pixels goes through reread.
TextureSource::TextureSource(InFile, std::string name, int width, int height, PixelReread reread)
    : name_(std::move(name)),
      width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      reread_(std::move(reread)),
      dropped_(true),
      id_(g_nextSourceId++) {
    // With no way to read the pixels later, the source must not count as dropped, since
    // readBands() calls reread_ without testing it. It becomes an ordinary transparent picture
    // held in memory.
    if (!reread_) {
        dropped_ = false;
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
    }
}

const std::vector<std::uint32_t>& TextureSource::pixels() const {
    // A dropped picture is brought back whole and then stays in memory until dropPixels() is
    // called, which also empties the vector the returned reference points to. Use readBands() to
    // look at the pixels without keeping them.
    if (dropped_) {
        std::vector<std::uint32_t> all(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        readBands([&](int row, int rows, const std::uint32_t* words) {
            std::memcpy(all.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_), words,
                        static_cast<std::size_t>(rows) * static_cast<std::size_t>(width_) * 4);
        });
        // The flag is cleared only after the reading, because readBands() would otherwise hand on
        // the empty pixels_. It delivers either the full picture or the checker, so every row of
        // the new buffer is filled.
        pixels_ = std::move(all);
        dropped_ = false;
    }
    return pixels_;
}

// Hands the picture to take from the top down, as one band when it is in memory. After a failed
// reading the rows start again from 0, so take must let later rows replace earlier ones. A failure
// leaves dropped_ set, so the next call tries the file again.
void TextureSource::readBands(const PixelBand& take) const {
    const auto w = static_cast<std::size_t>(width_);
    if (!dropped_) {
        if (!pixels_.empty()) take(0, height_, pixels_.data());
        return;
    }
    // Rows handed on must be the picture's, in order, every one of them.
    int next = 0;
    bool opaque = true;
    const bool ok = reread_(width_, height_, [&](int row, int rows, const std::uint32_t* words) {
        if (row == 0) next = 0, opaque = true;  // read again from the top (another file of it)
        // Accepts only the band that starts where the last one ended and fits in the rows left.
        // Comparing with height_ - row avoids the sum row + rows, which could overflow.
        if (row != next || rows <= 0 || rows > height_ - row) return;
        // Once one pixel with alpha below 0xFF is seen, the && skips the scan of the later bands.
        opaque = opaque && std::all_of(words, words + static_cast<std::size_t>(rows) * w,
                                       [](std::uint32_t p) { return (p >> 24) == 0xFF; });
        take(row, rows, words);
        next = row + rows;
    });
    // Success alone is not enough: a band skipped above leaves next short of height_, and the
    // picture then counts as unread.
    if (ok && next == height_) {
        opaque_ = opaque ? 1 : 0;
        return;
    }
    log::error("picture {}: its pixels could not be read again; drawing the checker", name_);
    const std::shared_ptr<TextureSource> c = checker(name_, width_, height_, 8);
    // Both checker colours have alpha 0xFF, so the answer is known without a scan.
    opaque_ = 1;
    if (height_ > 0) take(0, height_, c->pixels_.data());
}

bool TextureSource::dropPixels() const {
    // Without a reread the pixels could not be had again, so they are kept and the answer is
    // false. A source that is already dropped answers true.
    if (!reread_ || dropped_) return dropped_;
    // Settles opaque_ while the words are still here; asked later, it would cost a reading of the
    // whole file.
    opaque();
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<std::uint32_t>().swap(pixels_);
    dropped_ = true;
    return true;
}

bool TextureSource::opaque() const {
    // A negative opaque_ means not known yet. For a dropped source the empty callback is enough,
    // because readBands() sets opaque_ itself whether the reading succeeds or ends in the checker.
    // A picture without pixels counts as opaque.
    if (opaque_ < 0) {
        if (dropped_) readBands([](int, int, const std::uint32_t*) {});
        else opaque_ = std::all_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; });
    }
    return opaque_ == 1;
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
    // Regions are stored relative to the source, not the parent, so nesting needs no chain: x = 10
    // inside a parent at x = 100 is stored as 110. Asking the parent for sourcePtr() below reads
    // it if it is deferred.
    r.x += parent->region_.x;
    r.y += parent->region_.y;
    return std::make_shared<Texture>(parent->sourcePtr(), r, frame, scale.value_or(parent->scale_));
}

std::shared_ptr<Texture> Texture::deferred(int pixelWidth, int pixelHeight, double scale, std::string name,
                                           std::unique_ptr<PictureReader> reader) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || !reader) return placeholder();
    auto tex = std::make_shared<Texture>(
        nullptr, TexRegion{0, 0, static_cast<double>(pixelWidth), static_cast<double>(pixelHeight)}, std::nullopt,
        scale);
    // While reader_ is set, source_ is null. source() and sourcePtr() therefore call load() first,
    // and code in this class that touches source_ directly must do the same.
    tex->reader_ = std::move(reader);
    tex->pendingName_ = std::move(name);
    return tex;
}

bool Texture::readSome(std::size_t pixels) const {
    // The reader also answers true when it failed, and load() then puts the checker in place, so
    // polling ends either way.
    if (reader_ && reader_->readSome(pixels)) load();
    return loaded();
}

void Texture::load() const {
    if (!reader_) return;
    // Taking the reader out of the member first makes loaded() true and any further load() return
    // at once, so finish() runs a single time. The local pointer keeps the reader alive until this
    // call ends.
    const std::shared_ptr<PictureReader> reader = std::move(reader_);
    reader_.reset();
    std::shared_ptr<TextureSource> src = reader->finish();
    const int w = static_cast<int>(region_.width), h = static_cast<int>(region_.height);
    if (src && (src->width() != w || src->height() != h)) {
        log::error("picture {}: {} x {} pixels read where {} x {} were expected; drawing the placeholder", pendingName_,
                   src->width(), src->height(), w, h);
        src.reset();
    }
    if (!src) {
        // Keeps its size, so whatever was laid out with it stays in place.
        const int square = std::max(1, static_cast<int>(4 * scale_ + 0.5));
        src = checker(pendingName_, w, h, square);
        // This checker is a source of its own, so isPlaceholder() could not recognise it by
        // comparing with the shared one.
        failed_ = true;
    }
    source_ = std::move(src);
    pendingName_.clear();
}

std::shared_ptr<Texture> Texture::fromFile(const std::string& path, double scale) {
    auto src = loadTextureSource(path);
    if (!src) return placeholder();
    return fromSource(std::move(src), scale);
}

std::shared_ptr<Texture> Texture::placeholder() {
    static const std::shared_ptr<Texture> tex =
        std::make_shared<Texture>(checker("placeholder", 16, 16, 4), TexRegion{0, 0, 16, 16});
    return tex;
}

bool Texture::isPlaceholder() const {
    load();
    // Sources are compared rather than textures, so a region cut from the shared placeholder
    // counts as well.
    return failed_ || source_ == placeholder()->source_;
}

double Texture::width() const { return nativeWidth() / scale_; }
double Texture::height() const { return nativeHeight() / scale_; }

std::shared_ptr<TextureSource> loadTextureSource(const std::string& path) { return pictureFileReader(path)->finish(); }

std::shared_ptr<TextureSource> loadTextureSourceFromMemory(const void* data, std::size_t size,
                                                           const std::string& name) {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    if (qoi::looksLikeQoi(data, size)) {
        std::string error;
        if (!qoi::decode(data, size, w, h, pixels, error)) {
            log::error("cannot read picture {}: {}", name, error);
            return nullptr;
        }
    } else if (!pngPixels(data, size, name, w, h, pixels)) {
        return nullptr;
    }
    // No reread is given, so dropPixels() refuses and these pixels stay in memory for the life of
    // the source.
    return std::make_shared<TextureSource>(name, w, h, std::move(pixels));
}

namespace {

// Reads one file; with a fallback, a file that is missing or broken is logged and the fallback
// read instead.
class FileReader final : public PictureReader {
public:
    FileReader(std::string path, std::string fallback) : path_(std::move(path)), fallback_(std::move(fallback)) {}

    bool readSome(std::size_t pixels) override {
        if (!opened_) open();
        // No decoder here means a PNG, a failed opening or a bad header. None of these can be read
        // in parts, so the rest is left to finish().
        if (!decoder_ || decoder_->done()) return true;
        // This reads ahead to find a broken file early. On failure the decoder goes and error_
        // stays, which sends finish() to the fallback.
        if (!decoder_->check(pixels, error_)) {
            decoder_.reset();
            return true;
        }
        return decoder_->done();
    }

    // A QOI file's header is checked against the file now, its chunks as its pixels are first
    // read (a file broken there gives the fallback's pixels then, logged). A PNG is read now;
    // both are read again from the file once given up.
    std::shared_ptr<TextureSource> finish() override {
        if (!opened_) open();
        std::shared_ptr<TextureSource> src;
        // Three cases: an error, a decoder (QOI, of which only the size is used, the pixels
        // staying in the file), or neither, which means the bytes are tried as a PNG.
        if (error_.empty()) {
            if (decoder_) {
                src = std::make_shared<TextureSource>(TextureSource::InFile{}, path_, decoder_->width(),
                                                      decoder_->height(), rereadFile(path_, fallback_));
            } else {
                int w = 0, h = 0;
                std::vector<std::uint32_t> pixels;
                if (pngPixels(bytes_.data(), bytes_.size(), path_, w, h, pixels))
                    src = std::make_shared<TextureSource>(path_, w, h, std::move(pixels), rereadFile(path_));
            }
        } else {
            log::error("cannot read picture {}: {}", path_, error_);
        }
        decoder_.reset();
        if (src || fallback_.empty()) return src;
        log::warn("picture {}: reading {} instead", path_, fallback_);
        // The second reader gets no fallback, so this goes one step deep at most; null comes back
        // when both files fail.
        return FileReader(fallback_, {}).finish();
    }

private:
    void open() {
        // Set before anything can fail, so a file that does not open is not tried again on each
        // readSome().
        opened_ = true;
        if (!bytes_.open(path_, error_)) return;
        if (!qoi::looksLikeQoi(bytes_.data(), bytes_.size())) return;  // read at once by finish()
        decoder_.emplace(bytes_.data(), bytes_.size());
        if (!decoder_->start(error_)) decoder_.reset();
    }

    std::string path_, fallback_;
    bool opened_ = false;
    // Declared before decoder_, which is given this memory: members are destroyed in reverse
    // order, so the decoder goes first.
    FileBytes bytes_;
    std::optional<qoi::Decoder> decoder_;
    std::string error_;
};

}  // namespace

std::unique_ptr<PictureReader> pictureFileReader(const std::string& path, const std::string& fallback) {
    return std::make_unique<FileReader>(path, fallback);
}

bool readPictureSize(const std::string& path, int& width, int& height) {
    std::string error;
    const int fd = openAssetFile(path, error);
    if (fd < 0) return false;
    unsigned char head[kPngHead];
    struct stat st {};
    // An empty file is turned away here. The size found is needed below too, to compare what the
    // header promises with what the file can hold.
    const bool sized = ::fstat(fd, &st) == 0 && st.st_size > 0;
    const ssize_t n = sized ? ::pread(fd, head, sizeof head, 0) : -1;
    ::close(fd);
    if (n < 0) return false;
    // A file shorter than the buffer gives fewer bytes, so the checks below get the count really
    // read, not sizeof head.
    const auto got = static_cast<std::size_t>(n);
    const auto bytes = static_cast<std::size_t>(st.st_size);
    if (qoi::looksLikeQoi(head, got))
        return qoi::readSize(head, got, width, height, error) && qoi::fitsFile(width, height, bytes, error);
    return pngSize(head, got, bytes, width, height, error);
}

}  // namespace eng
