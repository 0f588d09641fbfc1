/*
 * Decodes QOI data in resumable steps. start checks the header, the size limits and the end
 * marker, and only then sets the pixel total that lets the other calls run. advance, next and
 * check then move one shared position forward: the first two go through walk, which follows
 * colours, while check skims chunk lengths and falls back on walk to word an error. Once check has
 * run, colours are lost and decoding is refused, so a picture to be both checked and decoded needs
 * two decoders.
 */
#include "engine/image/QoiReader.h"

#include <algorithm>
#include <cstring>

namespace eng::qoi {

namespace {

constexpr unsigned char kMagic[4] = {'q', 'o', 'i', 'f'};
constexpr unsigned char kEnd[kEndBytes] = {0, 0, 0, 0, 0, 0, 0, 1};
constexpr unsigned char kOpRgb = 0xFE, kOpRgba = 0xFF;
// The top two bits choose the chunk. 0xFE and 0xFF also carry the run bits, so they have to be
// tested before the mask is applied, and a run byte stops at 0xFD.
constexpr unsigned char kMask = 0xC0, kOpIndex = 0x00, kOpDiff = 0x40, kOpLuma = 0x80, kOpRun = 0xC0;
// One chunk tells at most this many pixels (a run), in one byte.
constexpr std::uint64_t kMaxRun = 62;

std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

std::uint32_t word(unsigned r, unsigned g, unsigned b, unsigned a) {
    return (r & 0xFFu) | (g & 0xFFu) << 8 | (b & 0xFFu) << 16 | (a & 0xFFu) << 24;
}

// Slot of a colour in the 64-entry index, which must match the writer's formula. Opaque black
// gives 255 * 11 = 2805, and 2805 % 64 is slot 53.
unsigned hashOf(std::uint32_t px) {
    return ((px & 0xFFu) * 3 + (px >> 8 & 0xFFu) * 5 + (px >> 16 & 0xFFu) * 7 + (px >> 24) * 11) % 64;
}

// The bytes of the chunk that starts with tag b.
std::size_t chunkBytes(unsigned char b) {
    if (b == kOpRgb) return 4;
    if (b == kOpRgba) return 5;
    return (b & kMask) == kOpLuma ? 2 : 1;
}

}  // namespace

bool looksLikeQoi(const void* data, std::size_t size) {
    return size >= sizeof kMagic && std::memcmp(data, kMagic, sizeof kMagic) == 0;
}

bool readSize(const void* data, std::size_t size, int& width, int& height, std::string& error) {
    if (!looksLikeQoi(data, size)) {
        error = "not a QOI file";
        return false;
    }
    // The magic needs only 4 bytes, so the rest of the header must be known to be there before it
    // is read.
    if (size < kHeaderBytes) {
        error = "the header is cut short";
        return false;
    }
    const auto* p = static_cast<const unsigned char*>(data);
    const std::uint32_t w = be32(p + 4), h = be32(p + 8);
    if (p[12] != 3 && p[12] != 4) {
        error = "a header with " + std::to_string(p[12]) + " channels";
        return false;
    }
    if (p[13] > 1) {
        error = "a header with colour space " + std::to_string(p[13]);
        return false;
    }
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        error = "a size of " + std::to_string(w) + " x " + std::to_string(h) + " (the largest texture is " +
                std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + ")";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The limit itself is allowed: 8192 x 2048 takes exactly 64 MiB and passes, while 8192 x 8192
// passes the side limit but would take 256 MiB and fails here.
bool withinBudget(std::uint64_t width, std::uint64_t height, std::string& error) {
    if (width * height * 4 <= kMaxPixelBytes) return true;
    error = "a size of " + std::to_string(width) + " x " + std::to_string(height) + ", more than the " +
            std::to_string(kMaxPixelBytes >> 20) + " MiB a picture may take";
    return false;
}

bool fitsFile(int width, int height, std::size_t fileSize, std::string& error) {
    // Besides naming the fault, this keeps the unsigned subtraction below from wrapping.
    if (fileSize < kHeaderBytes + kEndBytes) {
        error = "the data ends before the end marker";
        return false;
    }
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    // The best case is that each chunk byte is a full run: a 100-byte file has 78 chunk bytes, so
    // at most 78 * 62 = 4836 pixels.
    if (pixels > (fileSize - kHeaderBytes - kEndBytes) * kMaxRun) {
        error = "the header promises " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than its " + std::to_string(fileSize) + " bytes can hold";
        return false;
    }
    return withinBudget(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), error);
}

Decoder::Decoder(const void* data, std::size_t size)
    : begin_(static_cast<const unsigned char*>(data)), p_(begin_), end_(begin_), size_(size) {}

bool Decoder::start(std::string& error) {
    if (!readSize(begin_, size_, width_, height_, error) || !fitsFile(width_, height_, size_, error)) return false;
    // fitsFile has already required room for header and marker, so stepping back from the end
    // stays inside the data.
    if (std::memcmp(begin_ + size_ - kEndBytes, kEnd, kEndBytes) != 0) {
        error = "the file does not close with the end marker";
        return false;
    }
    total_ = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    p_ = begin_ + kHeaderBytes;
    end_ = begin_ + size_ - kEndBytes;
    return true;
}

// Turns a budget into an absolute pixel count to stop at. A budget of 0 counts as 1 so that a call
// makes progress, and taking the minimum before adding lets a huge budget mean the rest without
// overflow.
std::size_t Decoder::want(std::size_t budget) const {
    return done_ + std::min(total_ - done_, std::max<std::size_t>(budget, 1));
}

bool Decoder::advance(std::size_t budget, std::string& error) {
    // The buffer gets its full size up front because a run may carry on past the budget, though
    // not past the last pixel.
    if (pixels_.size() < total_) pixels_.resize(total_);
    return walk(pixels_.data() + done_, want(budget), false, true, error);
}

bool Decoder::check(std::size_t budget, std::string& error) {
    // The chunks' lengths alone, as fast as the bytes go by; anything amiss is read again by
    // the full walk, which says what and where.
    if (total_ == 0) return walk(nullptr, want(budget), false, false, error);
    const std::size_t until = want(budget);
    const unsigned char* p = p_;
    // Pixels left of a run that next() cut short have no bytes of their own any more, so they
    // count as passed.
    std::size_t done = done_ + run_;
    while (done < until && p < end_) {
        const unsigned char b = *p;
        if (b >= kOpRun && b < kOpRgb) {
            done += (b & 0x3Fu) + 1u;
            ++p;
        } else {
            ++done;
            p += chunkBytes(b);
        }
    }
    // Only locals have moved so far, so walk starts again from the old position and meets the same
    // fault. p may overshoot by up to 4 bytes, which still lies within the 8-byte marker.
    if (done > total_ || p > end_ || (done < until && p >= end_)) return walk(nullptr, until, false, false, error);
    followed_ = false;
    p_ = p;
    done_ = done;
    run_ = 0;
    if (done_ == total_ && p_ != end_) {
        error = std::to_string(end_ - p_) + " bytes between the last pixel and the end marker";
        return false;
    }
    return true;
}

// Stops at exactly count pixels, even inside a run: asking for 10 from a run of 62 leaves 52 in
// run_ for the following call.
bool Decoder::next(std::uint32_t* out, std::size_t count, std::string& error) {
    return walk(out, done_ + std::min(total_ - done_, count), true, true, error);
}

std::vector<std::uint32_t> Decoder::takePixels() {
    // Cuts off the part not decoded yet; the minimum also keeps pixels that were only checked from
    // growing the buffer.
    pixels_.resize(std::min(pixels_.size(), done_));
    return std::move(pixels_);
}

// Reads chunks until `until` pixels are passed. With exact unset a run is finished even beyond
// that; with colours unset only lengths and bounds are followed.
bool Decoder::walk(std::uint32_t* out, std::size_t until, bool exact, bool colours, std::string& error) {
    if (total_ == 0) {
        error = "the header was not read";
        return false;
    }
    if (colours && !followed_) {
        error = "the pixels were only checked";
        return false;
    }
    if (!colours) followed_ = false;
    const unsigned char* p = p_;
    std::size_t done = done_;
    std::uint32_t px = px_;
    std::size_t run = run_;
    bool failed = false;
    while (done < until) {
        if (run == 0) {
            if (p >= end_) {
                error = "the data ends after " + std::to_string(done) + " of " + std::to_string(total_) + " pixels";
                failed = true;
                break;
            }
            const unsigned char b = *p;
            const std::size_t bytes = chunkBytes(b);
            // Tested before the payload is touched, so p[1] to p[4] below lie ahead of the end
            // marker.
            if (static_cast<std::size_t>(end_ - p) < bytes) {
                error = "a chunk runs into the end marker at pixel " + std::to_string(done);
                failed = true;
                break;
            }
            if (b != kOpRgb && b != kOpRgba && (b & kMask) == kOpRun) {
                run = (b & 0x3Fu) + 1u;
                if (run > total_ - done) {
                    error = "a run of " + std::to_string(run) + " pixels past the last one, at pixel " +
                            std::to_string(done);
                    // Cleared so that the refused run is not stored as pixels still to come.
                    run = 0;
                    failed = true;
                    break;
                }
            } else {
                run = 1;
                if (colours) {
                    const unsigned r = px & 0xFFu, g = px >> 8 & 0xFFu, bl = px >> 16 & 0xFFu, a = px >> 24;
                    if (b == kOpRgb) {
                        px = word(p[1], p[2], p[3], a);
                    } else if (b == kOpRgba) {
                        px = word(p[1], p[2], p[3], p[4]);
                    } else if ((b & kMask) == kOpIndex) {
                        // The index tag is 00, so the byte itself is the slot, 0 to 63.
                        px = index_[b];
                    } else if ((b & kMask) == kOpDiff) {
                        // Two bits a channel, biased by 2, so -2 to 1. Unsigned wrap is meant: red
                        // 0 with field 0 becomes 254 once word() masks it.
                        px = word(r + ((b >> 4) & 3u) - 2u, g + ((b >> 2) & 3u) - 2u, bl + (b & 3u) - 2u, a);
                    } else {  // luma
                        // Green's change is biased by 32; red and blue add their own, biased by 8,
                        // to it. Bytes A5 96 give green +5, red 5 + 1 = +6 and blue 5 - 2 = +3.
                        const unsigned dg = (b & 0x3Fu) - 32u;
                        px = word(r + dg - 8u + ((p[1] >> 4) & 0x0Fu), g + dg, bl + dg - 8u + (p[1] & 0x0Fu), a);
                    }
                }
            }
            // A run stores its pixel too, which matters only when it opens the file: the starting
            // black then enters the index.
            if (colours) index_[hashOf(px)] = px;
            p += bytes;
        }
        const std::size_t n = exact ? std::min(run, until - done) : run;
        if (out != nullptr) out = std::fill_n(out, n, px);
        run -= n;
        done += n;
    }
    // The position is kept on failure as well, so done_ counts just the pixels before the bad
    // chunk.
    p_ = p;
    done_ = done;
    px_ = px;
    run_ = run;
    if (failed) return false;
    if (done_ == total_ && p_ != end_) {
        error = std::to_string(end_ - p_) + " bytes between the last pixel and the end marker";
        return false;
    }
    return true;
}

bool decode(const void* data, std::size_t size, int& width, int& height, std::vector<std::uint32_t>& pixels,
            std::string& error) {
    Decoder d(data, size);
    // The largest budget asks for the whole picture; the caller's outputs are not written unless
    // it all decodes.
    if (!d.start(error) || !d.advance(std::size_t(-1), error)) return false;
    width = d.width();
    height = d.height();
    pixels = d.takePixels();
    return true;
}

}  // namespace eng::qoi
