#pragma once
// A text in a box, drawn from a registered bitmap font. Its width and height are the box (setting
// them changes the box, not the scale); the text is laid out in the box at fontSize and aligned
// by hAlign and vAlign (centred both ways unless told otherwise). A font name that has no
// registered font is logged once and the field draws nothing until such a font is registered.
// Text that would be cut by the box (a line too wide, a word too long for a line, or more lines
// than fit) is drawn one point smaller at a time until it fits (autoScale, on by default: the
// game's boxes were drawn around its text in another font); with autoScale off it is cut instead,
// and a word too long for a line is broken inside.
// The whole box takes touches.

#include <string>
#include <string_view>

#include "engine/display/BitmapFont.h"
#include "engine/display/DisplayObject.h"

namespace eng {

class TextField : public DisplayObject {
public:
    TextField(double width, double height, std::string text = {}, std::string fontName = {}, double fontSize = 12,
              std::uint32_t color = 0x000000);

    const std::string& text() const { return text_; }
    // Reuses the text's room: setting a same-length text each second allocates nothing.
    void setText(std::string_view t);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string n);
    double fontSize() const { return fontSize_; }
    void setFontSize(double s);
    // Font, size and colour at once.
    void setFormat(std::string fontName, double fontSize, std::uint32_t color);
    HAlign hAlign() const { return opts_.hAlign; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return opts_.vAlign; }
    void setVAlign(VAlign a);
    bool autoScale() const { return opts_.autoScale; }
    void setAutoScale(bool on);
    bool kerning() const { return opts_.kerning; }
    void setKerning(bool on);
    // Off: the text is never broken into more lines than it has; with autoScale it shrinks
    // until each line fits across the box.
    bool wordWrap() const { return opts_.wordWrap; }
    void setWordWrap(bool on);
    // On: lines broken as evenly as they can be (no word left alone under a long line).
    bool balanced() const { return opts_.balanced; }
    void setBalanced(bool on);
    void setColor(std::uint32_t rgb) override;

    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }
    void setWidth(double w) override;
    void setHeight(double h) override;

    // The laid-out glyphs (in the box's space), laid out again when something changed.
    const TextLayout& layout() const;
    // The rectangle the glyphs cover in the box's space (zero size for no glyphs).
    Rect textBounds() const;

    double tweenGet(Prop p) const override;
    void tweenSet(Prop p, double v) override;
    void render(RenderContext& ctx, const Matrix& toStage, double alpha) const override;

protected:
    std::optional<Rect> localRect() const override { return Rect{0, 0, boxW_, boxH_}; }

private:
    std::string text_, fontName_;
    double fontSize_;
    double boxW_, boxH_;
    TextFormatOptions opts_;
    mutable TextLayout layout_;
    mutable std::shared_ptr<BitmapFont> font_;
    mutable std::uint64_t layoutVersion_ = 0;  // registry version the layout was made with
    mutable bool dirty_ = true;
};

}  // namespace eng
