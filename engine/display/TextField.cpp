/*
 * Lays out text in a box when it is first needed and draws one quad per glyph. Setters only mark
 * the layout as out of date, so several changes in a row cost one layout, made when render,
 * textBounds or a caller asks for it. The layout is glyph positions in the box's space, so moving
 * or fading the field does not redo it.
 */
#include "engine/display/TextField.h"

#include <cmath>
#include <set>

#include "engine/display/RenderContext.h"
#include "engine/runtime/Log.h"

namespace eng {

namespace {
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     std::uint32_t color)
    : text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(finiteOr(fontSize, 12)),
      boxW_(finiteOr(width, 0)),
      boxH_(finiteOr(height, 0)) {
    opts_.autoScale = true;
    DisplayObject::setColor(color);
}

void TextField::setText(std::string_view t) {
    if (t == text_) return;
    text_.assign(t);
    dirty_ = true;
}
void TextField::setFontName(std::string n) {
    if (n == fontName_) return;
    fontName_ = std::move(n);
    dirty_ = true;
}
void TextField::setFontSize(double s) {
    // NaN differs even from itself, so without the finite check it would be stored and mark the
    // layout dirty on each call.
    if (!std::isfinite(s) || s == fontSize_) return;
    fontSize_ = s;
    dirty_ = true;
}
void TextField::setFormat(std::string fontName, double fontSize, std::uint32_t color) {
    setFontName(std::move(fontName));
    setFontSize(fontSize);
    setColor(color);
}
void TextField::setHAlign(HAlign a) {
    if (a != opts_.hAlign) opts_.hAlign = a, dirty_ = true;
}
void TextField::setVAlign(VAlign a) {
    if (a != opts_.vAlign) opts_.vAlign = a, dirty_ = true;
}
void TextField::setAutoScale(bool on) {
    if (on != opts_.autoScale) opts_.autoScale = on, dirty_ = true;
}

void TextField::setBalanced(bool on) {
    if (on != opts_.balanced) opts_.balanced = on, dirty_ = true;
}

void TextField::setWordWrap(bool on) {
    if (on != opts_.wordWrap) opts_.wordWrap = on, dirty_ = true;
}
void TextField::setKerning(bool on) {
    if (on != opts_.kerning) opts_.kerning = on, dirty_ = true;
}
// Leaves the layout valid, since render reads the colour anew for each glyph.
void TextField::setColor(std::uint32_t rgb) { DisplayObject::setColor(rgb); }

void TextField::setWidth(double w) {
    if (!std::isfinite(w) || w == boxW_) return;
    boxW_ = w;
    dirty_ = true;
}
void TextField::setHeight(double h) {
    if (!std::isfinite(h) || h == boxH_) return;
    boxH_ = h;
    dirty_ = true;
}

const TextLayout& TextField::layout() const {
    // The registry version is compared too, so a font registered later is picked up without any
    // setter being called.
    if (!dirty_ && layoutVersion_ == BitmapFont::registryVersion()) return layout_;
    dirty_ = false;
    layoutVersion_ = BitmapFont::registryVersion();
    font_ = BitmapFont::getFont(fontName_);
    layout_ = TextLayout{};
    layout_.fontSize = fontSize_;
    if (!font_) {
        // Shared by every text field, so a missing name is logged once for all of them. An empty
        // text does not use up that one warning.
        static std::set<std::string> told;
        if (!text_.empty() && told.insert(fontName_).second)
            log::warn("text field: no font registered as '{}', the text is not drawn", fontName_);
        // The empty layout counts as up to date, so further calls return at once until a setter or
        // the registry changes something.
        return layout_;
    }
    layout_ = font_->layout(text_, boxW_, boxH_, fontSize_, opts_);
    return layout_;
}

Rect TextField::textBounds() const {
    const TextLayout& l = layout();
    if (l.glyphs.empty()) return {0, 0, 0, 0};
    // Starts from the first glyph, not from (0, 0), which the text may not reach. Glyphs at x 10
    // (width 8) and x 20 (width 6) give x 10 and width 16.
    double x0 = l.glyphs[0].x, y0 = l.glyphs[0].y, x1 = x0, y1 = y0;
    for (const auto& g : l.glyphs) {
        x0 = std::min(x0, g.x);
        y0 = std::min(y0, g.y);
        x1 = std::max(x1, g.x + g.width);
        y1 = std::max(y1, g.y + g.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

double TextField::tweenGet(Prop p) const {
    if (p == Prop::FontSize) return fontSize_;
    return DisplayObject::tweenGet(p);
}

void TextField::tweenSet(Prop p, double v) {
    if (p == Prop::FontSize) return setFontSize(v);
    DisplayObject::tweenSet(p, v);
}

void TextField::render(RenderContext& ctx, const Matrix& toStage, double alpha) const {
    // Must come before font_ is read, because layout() is what looks the font up.
    const TextLayout& l = layout();
    if (!font_ || l.glyphs.empty()) return;
    const TextureSource* src = font_->texture()->source();
    for (const GlyphPlacement& g : l.glyphs) {
        const Glyph& gl = *g.glyph;
        ctx.addQuad(src, Blend::Normal, toStage, Rect{g.x, g.y, g.width, g.height}, gl.u0, gl.v0, gl.u1, gl.v1, color(),
                    alpha);
    }
}

}  // namespace eng
