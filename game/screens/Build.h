#pragma once
// One way to build the screens' display objects: every field by name, so a width never passes for
// an x. Fields left out keep the default shown.
//
//   auto panel = build::picture({.name = "orange-big-box", .at = {151.15, -371}, .size = {479.25, 366.95},
//                                .visible = false});

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/Geometry.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/screens/Captions.h"

namespace orv::build {

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
// How far a caption keeps in from the rounded ends of its button.
inline constexpr double kCaptionSideIn = 10;

// A width and a height; a side left out (below 0) keeps the picture's own.
struct Size {
    double w = -1, h = -1;
};

struct Picture {
    std::string name;  // the atlas picture
    eng::Point at{};   // top-left corner (the centre when `centred`)
    Size size{};
    double alpha = 1;
    bool visible = true;
    bool touchable = true;
    bool centred = false;  // the pivot on the picture's centre
};

inline std::unique_ptr<eng::Image> picture(const Picture& p) {
    auto img = std::make_unique<eng::Image>(Assets::atlasTexture(p.name));
    if (p.size.w >= 0) img->setWidth(p.size.w);
    if (p.size.h >= 0) img->setHeight(p.size.h);
    img->setPosition(p.at.x, p.at.y);
    if (p.alpha != 1) img->setAlpha(p.alpha);
    img->setVisible(p.visible);
    if (!p.touchable) img->setTouchable(false);
    if (p.centred) img->alignPivot();
    return img;
}

struct Text {
    std::string text;
    Size box{0, 0};
    double fontSize = 15;
    eng::Point at{};
    std::uint32_t colour = kWhite;
    double alpha = 1;
    bool visible = true;
    bool touchable = false;
    bool centredInBox = false;  // centred both ways in its box
};

inline std::unique_ptr<eng::TextField> text(const Text& t) {
    auto tf = std::make_unique<eng::TextField>(t.box.w, t.box.h, t.text, Assets::kFontName, t.fontSize, t.colour);
    if (t.centredInBox) {
        tf->setHAlign(eng::HAlign::Center);
        tf->setVAlign(eng::VAlign::Center);
    }
    tf->setPosition(t.at.x, t.at.y);
    if (t.alpha != 1) tf->setAlpha(t.alpha);
    tf->setVisible(t.visible);
    if (!t.touchable) tf->setTouchable(false);
    return tf;
}

struct Button {
    std::string picture;
    std::string caption;
    double fontSize = 0;  // the caption's size; 0: no text format set
    eng::Point at{};
    Size size{};
    bool visible = true;
    bool touchable = true;
    std::string name;                       // the button's name, when it has one
    double captionSideIn = kCaptionSideIn;  // a caption keeps this far in from the sides
};

inline std::unique_ptr<eng::Button> button(const Button& b) {
    auto btn = std::make_unique<eng::Button>(Assets::atlasTexture(b.picture), b.caption);
    if (b.fontSize > 0) btn->setTextFormat(Assets::kFontName, b.fontSize, kWhite);
    if (!b.name.empty()) btn->setName(b.name);
    if (b.size.w >= 0) btn->setWidth(b.size.w);
    if (b.size.h >= 0) btn->setHeight(b.size.h);
    btn->setPosition(b.at.x, b.at.y);
    btn->setVisible(b.visible);
    btn->setTouchable(b.touchable);
    if (!b.caption.empty()) captions::keepIn(*btn, b.captionSideIn);
    return btn;
}

}  // namespace orv::build
