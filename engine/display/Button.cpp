/*
 * Draws a pressable button and turns a touch on it into a Triggered event. What it draws hangs
 * from contents_, with the background at the bottom, the caption above it and the overlay on top.
 * Pressing and disabling alter contents_ and the background picture, so the position, scale and
 * alpha set on the button itself stay the caller's. The caption is made on the first non-empty
 * text; until then its setters just store values that ensureLabel() picks up. onTouch() follows
 * one touch id at a time and leaves the look to setDownLook().
 */
#include "engine/display/Button.h"

#include "engine/runtime/Log.h"

namespace eng {

namespace {
// text() returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoText;

std::shared_ptr<Texture> upOrPlaceholder(std::shared_ptr<Texture> t) {
    if (t) return t;
    static bool told = false;
    if (!told) {
        log::warn("a button made without a picture: drawing the placeholder");
        told = true;
    }
    return Texture::placeholder();
}
}  // namespace

Button::Button(std::shared_ptr<Texture> upState, std::string text, std::shared_ptr<Texture> downState)
    : up_(upOrPlaceholder(std::move(upState))), down_(std::move(downState)), background_(up_) {
    textBounds_ = Rect{0, 0, background_.quadWidth(), background_.quadHeight()};
    addChild(&contents_);
    contents_.addChild(&background_);
    contents_.addChild(&overlay_);
    if (!text.empty()) ensureLabel().setText(std::move(text));
    addEventListener(EventType::Touch, this, &Button::onTouch);
}

Button::~Button() = default;

TextField& Button::ensureLabel() {
    if (!label_) {
        label_ =
            std::make_unique<TextField>(textBounds_.width, textBounds_.height, "", fontName_, fontSize_, fontColor_);
        label_->setPosition(textBounds_.x, textBounds_.y);
        label_->setHAlign(hAlign_);
        label_->setVAlign(vAlign_);
        label_->setTouchable(false);
        // Taking the overlay's index pushes the overlay up by one, so the caption lands above the
        // background and below the overlay.
        contents_.addChildAt(label_.get(), contents_.getChildIndex(&overlay_));
    }
    return *label_;
}

void Button::setUpState(std::shared_ptr<Texture> t) {
    up_ = upOrPlaceholder(std::move(t));
    // While the down picture shows, the new up picture is only stored; setDownLook(false) brings
    // it in on release.
    if (!down_look_ || !down_) background_.setTexture(up_);
}

void Button::setDownState(std::shared_ptr<Texture> t) {
    down_ = std::move(t);
    // Applied again because gaining or losing the down picture in mid-press switches between that
    // picture and the shrunken look.
    if (down_look_) setDownLook(true);
}

const std::string& Button::text() const { return label_ ? label_->text() : kNoText; }

void Button::setText(std::string t) {
    if (!label_ && t.empty()) return;
    ensureLabel().setText(std::move(t));
}

void Button::setFontName(std::string n) {
    fontName_ = n;
    if (label_) label_->setFontName(std::move(n));
}

void Button::setFontSize(double s) {
    fontSize_ = s;
    if (label_) label_->setFontSize(s);
}

void Button::setFontColor(std::uint32_t c) {
    fontColor_ = c & 0xFFFFFFu;
    if (label_) label_->setColor(fontColor_);
}

void Button::setTextFormat(std::string fontName, double fontSize, std::uint32_t color) {
    setFontName(std::move(fontName));
    setFontSize(fontSize);
    setFontColor(color);
}

void Button::setTextHAlign(HAlign a) {
    hAlign_ = a;
    if (label_) label_->setHAlign(a);
}

void Button::setTextVAlign(VAlign a) {
    vAlign_ = a;
    if (label_) label_->setVAlign(a);
}

void Button::setTextBounds(Rect r) {
    textBounds_ = r;
    if (label_) {
        label_->setPosition(r.x, r.y);
        label_->setWidth(r.width);
        label_->setHeight(r.height);
    }
}

void Button::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!on) {
        // Forgetting the touch means its end cannot trigger the button, even if it is enabled
        // again before the finger lifts.
        trackedTouch_ = -1;
        setDownLook(false);
    }
    contents_.setAlpha(on ? 1.0 : alphaWhenDisabled_);
}

void Button::setAlphaWhenDisabled(double a) {
    alphaWhenDisabled_ = a;
    if (!enabled_) contents_.setAlpha(a);
}

void Button::setDownLook(bool down) {
    down_look_ = down;
    if (down && down_) {
        background_.setTexture(down_);
        contents_.setScale(1.0);
        contents_.setPosition(0, 0);
    } else if (down) {
        background_.setTexture(up_);
        const double s = scaleWhenDown_;
        contents_.setScale(s);
        // Half of the lost size goes to each side: at scale 0.9 a 200 by 50 background becomes 180
        // by 45 and moves by (10, 2.5), so its centre stays put.
        contents_.setPosition((1.0 - s) / 2.0 * background_.quadWidth(), (1.0 - s) / 2.0 * background_.quadHeight());
    } else {
        background_.setTexture(up_);
        contents_.setScale(1.0);
        contents_.setPosition(0, 0);
    }
}

// Tests the background's full quad in the button's own space, so the shrink of contents_ does not
// narrow the target.
bool Button::over(const Touch& t) const {
    const Point p = globalToLocal({t.globalX, t.globalY});
    return Rect{0, 0, background_.quadWidth(), background_.quadHeight()}.contains(p);
}

void Button::onTouch(TouchEvent& e) {
    if (!enabled_) return;
    if (trackedTouch_ < 0) {
        const Touch* t = e.getTouch(this, TouchPhase::Began);
        if (t == nullptr) return;
        trackedTouch_ = t->id;
        setDownLook(true);
        return;
    }
    const Touch* t = e.getTouch(this, std::nullopt, trackedTouch_);
    if (t == nullptr) return;
    if (t->phase == TouchPhase::Moved) {
        setDownLook(over(*t));
    } else if (t->phase == TouchPhase::Ended) {
        const bool inside = over(*t);
        // The state is reset before the event goes out, since no member may be touched once a
        // listener has destroyed the button.
        trackedTouch_ = -1;
        setDownLook(false);
        if (inside) dispatchEventWith(EventType::Triggered, true);  // may destroy this button
    }
}

void Button::onRemovedFromStage() {
    // A touch still tracked here would make onTouch() look for that id alone and pass over new
    // ones.
    trackedTouch_ = -1;
    setDownLook(false);
}

double Button::tweenGet(Prop p) const {
    if (p == Prop::FontSize) return fontSize_;
    return Sprite::tweenGet(p);
}

void Button::tweenSet(Prop p, double v) {
    if (p == Prop::FontSize) return setFontSize(v);
    Sprite::tweenSet(p, v);
}

}  // namespace eng
