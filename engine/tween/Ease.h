#pragma once
// Eases: maps of a tween's linear progress (0..1) to its eased ratio. The standard published
// equations: quadratic, quartic, back (overshoot 1.70158), elastic (amplitude 1, period 0.3;
// the in-out form uses the published 0.3 x 1.5), plus the rough ease.
//
//   eng::ease::backInOut
//   eng::ease::rough({.strength = 100, .points = 100, .clamp = false,
//                     .templateEase = eng::ease::quartInOut, .taper = eng::Taper::Out,
//                     .randomize = false})
//
// A tween that names no ease runs eng::ease::quadOut.

#include <cstdint>

namespace eng {

struct RoughTable;

class Ease {
public:
    enum class Kind : std::uint8_t {
        Linear,
        QuadIn,
        QuadOut,
        QuadInOut,
        QuartIn,
        QuartOut,
        QuartInOut,
        BackIn,
        BackOut,
        BackInOut,
        ElasticIn,
        ElasticOut,
        ElasticInOut,
        Rough,
        Custom,
    };

    constexpr Ease() = default;  // linear
    constexpr explicit Ease(Kind k) : kind_(k) {}
    // Any plain function of progress.
    constexpr explicit Ease(double (*fn)(double)) : kind_(Kind::Custom), fn_(fn) {}

    double operator()(double t) const;
    Kind kind() const { return kind_; }
    bool operator==(const Ease& o) const { return kind_ == o.kind_ && fn_ == o.fn_ && rough_ == o.rough_; }

private:
    friend struct RoughTable;
    Kind kind_ = Kind::Linear;
    double (*fn_)(double) = nullptr;
    const RoughTable* rough_ = nullptr;  // interned: one table per distinct set of parameters
};

// Where the rough ease's jitter is strongest: None everywhere, In grows from the start,
// Out dies away toward the end, Both grows and dies away.
enum class Taper : std::uint8_t { None, In, Out, Both };

struct RoughParams {
    double strength = 1;  // size of the jitter (1 about 0.4 of the range from peak to peak)
    int points = 20;      // number of jitter points across the tween (1..10000)
    bool clamp = false;   // keep the ratio within 0..1
    Ease templateEase{};  // the curve the jitter runs around (linear when not given)
    Taper taper = Taper::None;
    bool randomize = true;   // false: an even zig-zag, the same on every run
    std::uint32_t seed = 1;  // for randomized points: the same seed gives the same points
};

namespace ease {
inline constexpr Ease linear{Ease::Kind::Linear};
inline constexpr Ease quadIn{Ease::Kind::QuadIn};
inline constexpr Ease quadOut{Ease::Kind::QuadOut};
inline constexpr Ease quadInOut{Ease::Kind::QuadInOut};
inline constexpr Ease quartIn{Ease::Kind::QuartIn};
inline constexpr Ease quartOut{Ease::Kind::QuartOut};
inline constexpr Ease quartInOut{Ease::Kind::QuartInOut};
inline constexpr Ease backIn{Ease::Kind::BackIn};
inline constexpr Ease backOut{Ease::Kind::BackOut};
inline constexpr Ease backInOut{Ease::Kind::BackInOut};
inline constexpr Ease elasticIn{Ease::Kind::ElasticIn};
inline constexpr Ease elasticOut{Ease::Kind::ElasticOut};
inline constexpr Ease elasticInOut{Ease::Kind::ElasticInOut};

// Builds the point table on the first call with these parameters; later calls with the same
// parameters share it (tables live as long as the program).
Ease rough(const RoughParams& params);
}  // namespace ease

}  // namespace eng
