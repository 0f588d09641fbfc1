#pragma once
// A button: an up picture, an optional down picture, an optional caption in a bitmap font, and
// a top layer (overlay()) whose children ride on the button and scale with it when pressed.
// While pressed it shows the down picture, or, without one, shrinks to 0.9 about its centre.
// A touch that begins on the button and ends on it sends one bubbling "triggered" event; a
// touch that ends elsewhere, or began elsewhere, sends none. A disabled button ignores touches
// (and is drawn at half opacity).

#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"

namespace eng {

class Button : public Sprite {
public:
    explicit Button(std::shared_ptr<Texture> upState, std::string text = {},
                    std::shared_ptr<Texture> downState = nullptr);
    ~Button() override;

    const std::shared_ptr<Texture>& upState() const { return up_; }
    void setUpState(std::shared_ptr<Texture> t);
    const std::shared_ptr<Texture>& downState() const { return down_; }
    void setDownState(std::shared_ptr<Texture> t);

    const std::string& text() const;
    void setText(std::string t);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string n);
    double fontSize() const { return fontSize_; }
    void setFontSize(double s);
    std::uint32_t fontColor() const { return fontColor_; }
    void setFontColor(std::uint32_t c);
    void setTextFormat(std::string fontName, double fontSize, std::uint32_t color);
    HAlign textHAlign() const { return hAlign_; }
    void setTextHAlign(HAlign a);
    VAlign textVAlign() const { return vAlign_; }
    void setTextVAlign(VAlign a);
    // Where the caption's box lies on the button (the whole button by default).
    Rect textBounds() const { return textBounds_; }
    void setTextBounds(Rect r);
    TextField* label() { return label_.get(); }

    // The top layer: add captions, icons and counts here.
    Sprite& overlay() { return overlay_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    double scaleWhenDown() const { return scaleWhenDown_; }
    void setScaleWhenDown(double s) { scaleWhenDown_ = s; }
    double alphaWhenDisabled() const { return alphaWhenDisabled_; }
    void setAlphaWhenDisabled(double a);
    bool isDown() const { return down_look_; }

    double tweenGet(Prop p) const override;
    void tweenSet(Prop p, double v) override;
    void onRemovedFromStage() override;

private:
    void onTouch(TouchEvent& e);
    bool over(const Touch& t) const;
    void setDownLook(bool down);
    TextField& ensureLabel();

    std::shared_ptr<Texture> up_, down_;
    Sprite contents_;
    Image background_;
    std::unique_ptr<TextField> label_;
    Sprite overlay_;
    std::string fontName_;
    double fontSize_ = 12;
    std::uint32_t fontColor_ = 0x000000;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    Rect textBounds_;
    bool enabled_ = true;
    double scaleWhenDown_ = 0.9;
    double alphaWhenDisabled_ = 0.5;
    bool down_look_ = false;
    int trackedTouch_ = -1;
};

}  // namespace eng
