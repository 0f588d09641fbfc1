#pragma once
// A small seeded random source with the same sequence on every platform (no std
// distributions, whose results differ between standard libraries).

#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : state_(seed) {}
    void seed(std::uint64_t s) { state_ = s; }

    std::uint64_t next() {  // SplitMix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // [-1, 1)
    double signedUnit() { return unit() * 2.0 - 1.0; }

private:
    std::uint64_t state_;
};

}  // namespace eng
