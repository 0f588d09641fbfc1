#pragma once
// Small helpers the economy screen's files share: numbers as the counters show them, slides of
// pieces that may not exist yet, and texts riding on a button.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "engine/tween/Tween.h"
#include "game/screens/Build.h"
#include "game/screens/Captions.h"
#include "game/screens/economy/EconomyLayout.h"
#include "game/screens/shell/closebtn.h"

namespace orv::currency {

// 50, -3, 2.5: whole numbers without a point.
inline std::string numberText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

inline void move(eng::DisplayObject* o, double seconds, Point to, eng::TweenVars vars = {}) {
    if (o) eng::tweenTo(o, seconds, {{eng::Prop::X, to.x}, {eng::Prop::Y, to.y}}, std::move(vars));
}
inline void moveY(eng::DisplayObject* o, double seconds, double y, eng::TweenVars vars = {}) {
    if (o) eng::tweenTo(o, seconds, {{eng::Prop::Y, y}}, std::move(vars));
}
// Shown and touchable, or neither.
inline void show(eng::DisplayObject* o, bool on) {
    if (!o) return;
    o->setVisible(on);
    o->setTouchable(on);
}

// A text on a button's top layer, its box and size given in points of the button as shown.
inline std::unique_ptr<eng::TextField> textOn(eng::Button& b, Rect shown, const std::string& t, double size) {
    const Rect r = captions::onPicture(b, shown);
    auto tf = build::text({.text = t,
                           .box = {r.width, r.height},
                           .fontSize = size / (b.scaleY() != 0 ? b.scaleY() : 1),
                           .at = {r.x, r.y}});
    b.overlay().addChild(tf.get());
    return tf;
}

}  // namespace orv::currency
