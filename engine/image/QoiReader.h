#pragma once
// Reads QOI pictures (the generator writes one next to each PNG) a part at a time and strictly:
// the header is checked before anything is allocated (a size over the largest texture, or more
// pixels than the file could hold, is refused), every chunk must lie inside the data, the
// pixels must end exactly where the picture does, and the file must close with the end marker.
// Pixels come out as one 0xAABBGGRR word each (bytes R, G, B, A in memory, straight alpha), as
// TextureSource keeps them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::qoi {

constexpr std::size_t kHeaderBytes = 14;
constexpr std::size_t kEndBytes = 8;
// The largest side of a picture the renderers are asked to hold.
constexpr std::uint32_t kMaxSide = 8192;
// The most a picture may take once read, as RGBA words (4096 x 4096; the game's largest sheet
// takes 40 MiB).
constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{64} << 20;

// False (with why) when width x height RGBA pixels take more than kMaxPixelBytes.
bool withinBudget(std::uint64_t width, std::uint64_t height, std::string& error);

// Whether the bytes start like a QOI file (enough to choose the reader).
bool looksLikeQoi(const void* data, std::size_t size);

// The size from the header alone (the bytes may be the file's first ones only); false, with why,
// when the header is broken or promises a size over the largest texture.
bool readSize(const void* data, std::size_t size, int& width, int& height, std::string& error);

// Whether a file of fileSize bytes can hold width x height pixels and they fit the budget;
// false, with why, when not.
bool fitsFile(int width, int height, std::size_t fileSize, std::string& error);

class Decoder {
public:
    // The bytes are the caller's and must outlive the reading.
    Decoder(const void* data, std::size_t size);

    // Checks the header against the whole file: false (with why) when it is broken, promises a
    // size over the largest texture or more pixels than the bytes can hold, or the file does
    // not end with the end marker.
    bool start(std::string& error);
    // Decodes at least `budget` more pixels, or the rest, into its own buffer.
    bool advance(std::size_t budget, std::string& error);
    // As advance, but only checks the chunks: nothing is kept.
    bool check(std::size_t budget, std::string& error);
    // Decodes exactly the next `count` pixels (or the rest) to out.
    bool next(std::uint32_t* out, std::size_t count, std::string& error);

    bool done() const { return total_ > 0 && done_ == total_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels advance() read so far (all of them once done()).
    std::vector<std::uint32_t> takePixels();

private:
    bool walk(std::uint32_t* out, std::size_t until, bool exact, bool colours, std::string& error);
    std::size_t want(std::size_t budget) const;

    const unsigned char* begin_;
    const unsigned char* p_;
    const unsigned char* end_;  // where the end marker starts
    std::size_t size_;
    int width_ = 0, height_ = 0;
    std::size_t total_ = 0, done_ = 0;
    // The decoder's state: the last pixel, the pixels left of the run being told, the index of
    // recently seen pixels (colours are only followed when decoding, not when checking).
    std::uint32_t px_ = 0xFF000000u;
    std::size_t run_ = 0;
    std::uint32_t index_[64] = {};
    bool followed_ = true;  // px_ and index_ are true to the chunks read
    std::vector<std::uint32_t> pixels_;
};

// A whole picture at once.
bool decode(const void* data, std::size_t size, int& width, int& height, std::vector<std::uint32_t>& pixels,
            std::string& error);

}  // namespace eng::qoi
