#pragma once
// What a tween can animate: any object that exposes its numeric properties by id.
// Display objects implement this; plain number fields are tweened through their address.

#include <cstdint>

namespace eng {

enum class Prop : std::uint8_t {
    X,
    Y,
    PivotX,
    PivotY,
    ScaleX,
    ScaleY,
    Scale,  // both scales at once (overlaps ScaleX and ScaleY for overwriting)
    Width,
    Height,
    Rotation,
    Alpha,
    FontSize,
    Count
};

class Tweenable {
public:
    Tweenable() = default;
    Tweenable(const Tweenable&) = delete;
    Tweenable& operator=(const Tweenable&) = delete;
    // Drops every tween of this object, so no tween ever touches a destroyed object.
    virtual ~Tweenable();

    virtual double tweenGet(Prop p) const = 0;
    virtual void tweenSet(Prop p, double v) = 0;
};

}  // namespace eng
