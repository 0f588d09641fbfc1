#pragma once
// Rows of pixels put onto the output the way SDL's software blitters put them: 32-bit words with
// alpha in the top byte and red, green, blue below it (straight alpha), each channel tinted by
// multiplying and dividing by 255 (cut down), then copied, blended over or added. The same
// arithmetic, to the level, whether a row goes four pixels at a time or one.

#include <cstddef>
#include <cstdint>

namespace eng::pixelrows {

struct Tint {
    std::uint32_t r = 255, g = 255, b = 255, a = 255;
    bool none() const { return (r & g & b & a) == 255; }
};

enum class Op : std::uint8_t {
    Copy,   // the tinted picture replaces what is there
    Blend,  // over what is there, by its alpha
    Add,    // times its alpha added to what is there, up to full; alpha kept
};

// n pixels of src onto dst.
void apply(const std::uint32_t* src, std::uint32_t* dst, std::size_t n, Tint tint, Op op);

// One pixel, as apply() does it.
std::uint32_t applyOne(std::uint32_t src, std::uint32_t dst, Tint tint, Op op);

}  // namespace eng::pixelrows
