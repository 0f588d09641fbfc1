/*
 * Draws plain and textured rectangles by passing their size, colour and matrix to the render
 * context. A null texture is swapped for the placeholder wherever one comes in, so drawing and
 * sizing use texture_ without a check. A clip shows a frame by handing it to setTexture without
 * asking for a resize, so the rectangle keeps its present size from frame to frame.
 */
#include "engine/display/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/display/RenderContext.h"
#include "engine/runtime/Log.h"

namespace eng {

namespace {
std::shared_ptr<Texture> orPlaceholder(std::shared_ptr<Texture> t, const char* what) {
    if (t) return t;
    // One flag for all callers: only the first null texture in the process is logged, whether it
    // came from an image or a clip.
    static bool told = false;
    if (!told) {
        log::warn("{} made without a texture: drawing the placeholder", what);
        told = true;
    }
    return Texture::placeholder();
}
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }
}  // namespace

Quad::Quad(double width, double height, std::uint32_t color) : w_(finiteOrZero(width)), h_(finiteOrZero(height)) {
    setColor(color);
}

void Quad::setQuadSize(double w, double h) {
    w_ = finiteOrZero(w);
    h_ = finiteOrZero(h);
}

void Quad::render(RenderContext& ctx, const Matrix& toStage, double alpha) const {
    ctx.addQuad(nullptr, Blend::Normal, toStage, Rect{0, 0, w_, h_}, 0, 0, 0, 0, color(), alpha);
}

Image::Image(std::shared_ptr<Texture> texture) : Quad(0, 0), texture_(orPlaceholder(std::move(texture), "an image")) {
    readjustSize();
}

void Image::setTexture(std::shared_ptr<Texture> texture, bool readjust) {
    texture_ = orPlaceholder(std::move(texture), "an image");
    if (readjust) readjustSize();
}

void Image::readjustSize() { setQuadSize(texture_->width(), texture_->height()); }

void Image::render(RenderContext& ctx, const Matrix& toStage, double alpha) const {
    ctx.addTexture(*texture_, Blend::Normal, toStage, quadWidth(), quadHeight(), color(), alpha);
}

// The base is built before frames_ takes the vector, so front() still reads the full list.
MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames)
    : Image(frames.empty() ? nullptr : frames.front()), frames_(std::move(frames)) {
    for (auto& f : frames_) f = orPlaceholder(std::move(f), "a picture clip frame");
    // Keeps at least one frame, which the clamps to numFrames() - 1 below rely on.
    if (frames_.empty()) frames_.push_back(texture());
}

void MovieClip::setCurrentFrame(int frame) {
    // With 3 frames, 7 gives 2 and -1 gives 0.
    const int f = std::clamp(frame, 0, numFrames() - 1);
    if (f != frame) log::debug("picture clip '{}': frame {} of {} asked for", name(), frame, numFrames());
    current_ = f;
    setTexture(frames_[static_cast<std::size_t>(f)]);
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture) {
    frames_.push_back(orPlaceholder(std::move(texture), "a picture clip frame"));
}

const std::shared_ptr<Texture>& MovieClip::frameTexture(int frame) const {
    return frames_[static_cast<std::size_t>(std::clamp(frame, 0, numFrames() - 1))];
}

}  // namespace eng
