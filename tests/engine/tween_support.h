#pragma once
// Small helpers for the engine tests.

#include <array>
#include <stdexcept>

#include "engine/tween/Tweenable.h"

namespace enginetest {

// A tween target that just holds its numbers.
struct Box : eng::Tweenable {
    std::array<double, static_cast<std::size_t>(eng::Prop::Count)> v{};
    bool throwOnSet = false;
    double tweenGet(eng::Prop p) const override { return v[static_cast<std::size_t>(p)]; }
    void tweenSet(eng::Prop p, double value) override {
        if (throwOnSet) throw std::runtime_error("broken target");
        v[static_cast<std::size_t>(p)] = value;
    }
    double x() const { return tweenGet(eng::Prop::X); }
    double y() const { return tweenGet(eng::Prop::Y); }
    double alpha() const { return tweenGet(eng::Prop::Alpha); }
};

}  // namespace enginetest
