#pragma once
// Reference pictures of the main screens: the stage as drawn, halved to 400 x 240 (each pixel the
// mean of a 2 x 2 block, each channel kept to 5 bits) so the stored PNGs stay small, and a
// comparison that lets small noise pass (a pixel differs only by more than kThreshold in some
// channel, and up to kMaxShare of the pixels may differ) but not a panel out of its place.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv::test {
class GameHarness;
}

namespace orv::test::pictures {

inline constexpr int kThreshold = 40;       // of 255, in any channel
inline constexpr double kMaxShare = 0.005;  // of the pixels

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows top first, 3 bytes a pixel

    std::uint8_t* at(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// The stage drawn now (the harness renders it), halved.
Picture halvedStage(GameHarness& h);

bool save(const Picture& p, const std::filesystem::path& file);
// Nothing when the file is missing or not a picture.
std::optional<Picture> load(const std::filesystem::path& file);

struct Difference {
    bool sameSize = false;
    int differing = 0;  // pixels beyond the threshold
    double share = 1;   // of all pixels
    bool passes() const { return sameSize && share <= kMaxShare; }
};
Difference compare(const Picture& live, const Picture& reference);

// Reference, live and the difference side by side (the reference greyed, differing pixels red),
// for a person to look at.
Picture sideBySide(const Picture& live, const Picture& reference);

}  // namespace orv::test::pictures
