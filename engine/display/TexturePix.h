#pragma once
// The game's own picture file, read at memory speed and without zlib (assetgen writes one next
// to each PNG). Layout, integers little-endian:
//   "ORVPIX1\n"            8 bytes
//   width, height          u32 each, 1 .. kPixMaxSide
//   packets until width x height pixels are told, nothing after them:
//     u32 n                bit 31 set: a run, one pixel (4 bytes) repeated n & 0x7FFFFFFF times;
//                          clear: n literal pixels follow (4 n bytes); n is never 0
// A pixel is the bytes R, G, B, A (straight alpha), as TextureSource keeps them.
// Header-only, so the generator writes it without the display library.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace eng::pix {

constexpr std::string_view kMagic{"ORVPIX1\n", 8};
constexpr std::size_t kHeaderBytes = 16;
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;  // 256 MB of pixels
constexpr std::uint32_t kRunBit = 0x80000000u;
// Shorter runs than this stay among the literals (a run packet costs 8 bytes).
constexpr std::size_t kMinRun = 3;

inline std::uint32_t readU32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

inline void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Whether the bytes start like one of our files (enough to choose the reader).
inline bool looksLikePix(const void* data, std::size_t size) {
    return size >= kMagic.size() && std::memcmp(data, kMagic.data(), kMagic.size()) == 0;
}

// The size from the header alone; false (with why) when the header is not one of ours.
inline bool readSize(const void* data, std::size_t size, int& width, int& height, std::string& error) {
    if (!looksLikePix(data, size)) {
        error = "not a picture file of ours";
        return false;
    }
    if (size < kHeaderBytes) {
        error = "the header is cut short";
        return false;
    }
    const auto* p = static_cast<const unsigned char*>(data);
    const std::uint32_t w = readU32(p + 8), h = readU32(p + 12);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || std::uint64_t{w} * h > kMaxPixels) {
        error = "an impossible size " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The pixels (bytes R, G, B, A; rows top to bottom) as a file; the size must be one readSize
// accepts (below kMaxPixels every count fits its 31 bits).
inline std::vector<unsigned char> encode(const unsigned char* rgba, int width, int height) {
    std::vector<unsigned char> out(kMagic.begin(), kMagic.end());
    putU32(out, static_cast<std::uint32_t>(width));
    putU32(out, static_cast<std::uint32_t>(height));
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    auto px = [&](std::size_t i) {
        std::uint32_t v;
        std::memcpy(&v, rgba + 4 * i, 4);
        return v;
    };
    std::size_t litStart = 0, i = 0;
    auto flushLiterals = [&](std::size_t end) {
        if (end == litStart) return;
        putU32(out, static_cast<std::uint32_t>(end - litStart));
        out.insert(out.end(), rgba + 4 * litStart, rgba + 4 * end);
    };
    while (i < n) {
        std::size_t j = i + 1;
        while (j < n && px(j) == px(i)) ++j;
        if (j - i >= kMinRun) {
            flushLiterals(i);
            putU32(out, kRunBit | static_cast<std::uint32_t>(j - i));
            out.insert(out.end(), rgba + 4 * i, rgba + 4 * i + 4);
            litStart = j;
        }
        i = j;
    }
    flushLiterals(n);
    return out;
}

// Reads a file's pixels (one 0xAABBGGRR word each) a part at a time, so that a big picture
// can be read over several frames. The bytes are the caller's and must outlive the reading.
// Broken files fail with why: a bad header, a packet running past the picture or the data,
// pixels missing, or bytes left over.
class Decoder {
public:
    Decoder(const void* data, std::size_t size)
        : begin_(static_cast<const unsigned char*>(data)), p_(begin_), end_(begin_ + size) {}

    // Reads the header.
    bool start(std::string& error) {
        if (!readSize(begin_, static_cast<std::size_t>(end_ - begin_), width_, height_, error)) return false;
        total_ = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        p_ = begin_ + kHeaderBytes;
        return true;
    }

    // Decodes at least `budget` more pixels (whole packets), or the rest, into its own buffer.
    bool advance(std::size_t budget, std::string& error) {
        if (pixels_.size() < total_) pixels_.resize(total_);
        return walk(pixels_.data() + done_, want(budget), false, error);
    }
    // As advance, but only checks them: nothing is kept.
    bool check(std::size_t budget, std::string& error) { return walk(nullptr, want(budget), false, error); }
    // Decodes exactly the next `count` pixels (or the rest) to out.
    bool next(std::uint32_t* out, std::size_t count, std::string& error) {
        return walk(out, done_ + std::min(total_ - done_, count), true, error);
    }

    bool done() const { return total_ > 0 && done_ == total_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels advance() read so far (all of them once done()).
    std::vector<std::uint32_t> takePixels() {
        pixels_.resize(std::min(pixels_.size(), done_));
        return std::move(pixels_);
    }

private:
    std::size_t want(std::size_t budget) const { return done_ + std::min(total_ - done_, std::max<std::size_t>(budget, 1)); }

    // Reads on until pixel `until` (to the end of its packet unless `exact`), writing the pixels
    // to out (null: only checking them).
    bool walk(std::uint32_t* out, std::size_t until, bool exact, std::string& error) {
        while (done_ < until) {
            if (left_ == 0) {
                if (end_ - p_ < 4) {
                    error = "the data ends after " + std::to_string(done_) + " of " + std::to_string(total_) + " pixels";
                    return false;
                }
                const std::uint32_t head = readU32(p_);
                const std::size_t count = head & ~kRunBit;
                if (count == 0 || count > total_ - done_) {
                    error = "a packet of " + std::to_string(count) + " pixels at pixel " + std::to_string(done_);
                    return false;
                }
                run_ = (head & kRunBit) != 0;
                const std::size_t bytes = run_ ? 4 : 4 * count;
                if (static_cast<std::size_t>(end_ - p_ - 4) < bytes) {
                    error = "the data ends inside a packet at pixel " + std::to_string(done_);
                    return false;
                }
                p_ += 4;
                if (run_) {
                    std::memcpy(&value_, p_, 4);
                    p_ += 4;
                }
                left_ = count;
            }
            const std::size_t n = exact ? std::min(left_, until - done_) : left_;
            if (out != nullptr) {
                if (run_) std::fill_n(out, n, value_);
                else std::memcpy(out, p_, 4 * n);
                out += n;
            }
            if (!run_) p_ += 4 * n;
            left_ -= n;
            done_ += n;
        }
        if (done_ == total_ && p_ != end_) {
            error = std::to_string(end_ - p_) + " bytes after the last pixel";
            return false;
        }
        return true;
    }

    const unsigned char* begin_;
    const unsigned char* p_;
    const unsigned char* end_;
    int width_ = 0, height_ = 0;
    std::size_t total_ = 0, done_ = 0;
    // The packet being read: pixels left of it, whether a run, the run's pixel.
    std::size_t left_ = 0;
    bool run_ = false;
    std::uint32_t value_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// A whole file at once.
inline bool decode(const void* data, std::size_t size, int& width, int& height, std::vector<std::uint32_t>& pixels,
                   std::string& error) {
    Decoder d(data, size);
    if (!d.start(error) || !d.advance(std::size_t(-1), error)) return false;
    width = d.width();
    height = d.height();
    pixels = d.takePixels();
    return true;
}

}  // namespace eng::pix
