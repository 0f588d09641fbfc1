#include "engine/render/PixelRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::pixelrows {

std::uint32_t applyOne(std::uint32_t p, std::uint32_t d, Tint t, Op op) {
    std::uint32_t sa = p >> 24, sr = p >> 16 & 0xFFu, sg = p >> 8 & 0xFFu, sb = p & 0xFFu;
    sr = sr * t.r / 255, sg = sg * t.g / 255, sb = sb * t.b / 255, sa = sa * t.a / 255;
    if (op == Op::Copy) return sa << 24 | sr << 16 | sg << 8 | sb;
    if (sa == 0) return d;  // changes nothing in either blend
    sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
    std::uint32_t da = d >> 24, dr = d >> 16 & 0xFFu, dg = d >> 8 & 0xFFu, db = d & 0xFFu;
    if (op == Op::Add) {
        dr = std::min<std::uint32_t>(255, sr + dr);
        dg = std::min<std::uint32_t>(255, sg + dg);
        db = std::min<std::uint32_t>(255, sb + db);
    } else {
        dr = sr + (255 - sa) * dr / 255;
        dg = sg + (255 - sa) * dg / 255;
        db = sb + (255 - sa) * db / 255;
        da = sa + (255 - sa) * da / 255;
    }
    return da << 24 | dr << 16 | dg << 8 | db;
}

#if defined(__SSE2__)
namespace {
// x / 255 cut down, for every 16-bit x (exact: x * 0x8081 >> 23).
inline __m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Each pixel's alpha in all four of its lanes (two pixels of four 16-bit lanes).
inline __m128i alphas(__m128i px) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels in 16-bit lanes (blue, green, red, alpha each) onto two more. Every step is the
// scalar one's: a clear pixel comes out as it went in, and a pixel at full alpha is not scaled.
inline __m128i two(__m128i s, __m128i d, __m128i tint, __m128i alphaLane, bool tinted, bool add) {
    if (tinted) s = div255(_mm_mullo_epi16(s, tint));
    const __m128i sa = alphas(s);
    // colour times alpha; the alpha lane times 255 over 255, itself
    s = div255(_mm_mullo_epi16(
        s, _mm_or_si128(_mm_andnot_si128(alphaLane, sa), _mm_and_si128(alphaLane, _mm_set1_epi16(255)))));
    if (add) return _mm_andnot_si128(alphaLane, s);  // added to the colour below, saturating
    return _mm_add_epi16(s, div255(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), sa), d)));
}
}  // namespace
#endif

void apply(const std::uint32_t* src, std::uint32_t* dst, std::size_t n, Tint t, Op op) {
    if (n == 0) return;
    if (op == Op::Copy && t.none()) {
        std::memcpy(dst, src, n * 4);
        return;
    }
    std::size_t i = 0;
#if defined(__SSE2__)
    if (op != Op::Copy) {
        const bool tinted = !t.none(), add = op == Op::Add;
        const __m128i zero = _mm_setzero_si128();
        const __m128i tint = _mm_setr_epi16(static_cast<short>(t.b), static_cast<short>(t.g), static_cast<short>(t.r),
                                            static_cast<short>(t.a), static_cast<short>(t.b), static_cast<short>(t.g),
                                            static_cast<short>(t.r), static_cast<short>(t.a));
        const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
        const auto four = [&](const std::uint32_t* from, std::uint32_t* to) {
            const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            __m128i* at = reinterpret_cast<__m128i*>(to);
            const __m128i d4 = _mm_loadu_si128(at);
            const __m128i lo =
                two(_mm_unpacklo_epi8(s4, zero), _mm_unpacklo_epi8(d4, zero), tint, alphaLane, tinted, add);
            const __m128i hi =
                two(_mm_unpackhi_epi8(s4, zero), _mm_unpackhi_epi8(d4, zero), tint, alphaLane, tinted, add);
            const __m128i s = _mm_packus_epi16(lo, hi);
            _mm_storeu_si128(at, add ? _mm_adds_epu8(d4, s) : s);
        };
        for (; i + 4 <= n; i += 4) four(src + i, dst + i);
        if (i < n) {
            // the last one to three pixels, four at a time as well
            std::uint32_t s[4] = {}, d[4] = {};
            const std::size_t rest = n - i;
            std::memcpy(s, src + i, rest * 4);
            std::memcpy(d, dst + i, rest * 4);
            four(s, d);
            std::memcpy(dst + i, d, rest * 4);
            return;
        }
    }
#endif
    for (; i < n; ++i) dst[i] = applyOne(src[i], dst[i], t, op);
}

}  // namespace eng::pixelrows
