#pragma once
// Texts on buttons, shared by the screens. Our button pictures are often drawn larger than the
// buttons are shown (one green pill serves Play and the small buy buttons) and their plates are
// rounded, and our bitmap font runs wider than the one the buttons were laid out around: so a
// caption keeps in from its button's sides, and what rides on a button's top layer is placed in
// points of the button as shown.

#include "engine/display/Button.h"
#include "engine/display/Geometry.h"

namespace orv::captions {

// A box in points of the button as shown, in the space of its own (unscaled) picture.
inline eng::Rect onPicture(const eng::Button& b, eng::Rect shown) {
    const double sx = b.scaleX() != 0 ? b.scaleX() : 1, sy = b.scaleY() != 0 ? b.scaleY() : 1;
    return {shown.x / sx, shown.y / sy, shown.width / sx, shown.height / sy};
}

// The caption's box becomes the button's picture less sideIn points at the left and the right
// (points as the button is shown now), and the caption keeps to one line, shrinking when it must.
inline void keepIn(eng::Button& b, double sideIn) {
    const auto& up = b.upState();
    if (!up) return;
    const double shownW = up->width() * (b.scaleX() != 0 ? b.scaleX() : 1);
    const double shownH = up->height() * (b.scaleY() != 0 ? b.scaleY() : 1);
    if (shownW <= 2 * sideIn) return;
    b.setTextBounds(onPicture(b, {sideIn, 0, shownW - 2 * sideIn, shownH}));
    if (eng::TextField* l = b.label()) l->setWordWrap(false);
}

}  // namespace orv::captions
