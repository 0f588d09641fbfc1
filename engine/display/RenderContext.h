#pragma once
// Collects quads into a DrawList: transforms them to stage points, applies tint and alpha per
// vertex, and groups quads of the same picture, blend and clip into one batch.
//
// Drawing order is kept where it shows: a quad joins an earlier batch of its kind only when
// nothing drawn since that batch overlaps it, so the picture is the same as drawing quad by
// quad. Quads wholly outside the visible area (the stage, when given) or their clip are dropped.
// The index list is written by finish() (or when the context goes away).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/display/DrawList.h"
#include "engine/display/Geometry.h"

namespace eng {

class Texture;

class RenderContext {
public:
    // Starts a fresh list (cleared here); `visible` is the stage-point area that can be seen.
    explicit RenderContext(DrawList& list, std::optional<Rect> visible = std::nullopt);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Clips everything drawn until the matching popClip to a stage rectangle (intersected with
    // the clip already in force).
    void pushClip(const Rect& stageRect);
    void popClip();
    // True when the clip in force leaves nothing to draw.
    bool clippedAway() const;

    // One quad: local rectangle r through m, texture coordinates (u0, v0)-(u1, v1).
    void addQuad(const TextureSource* source, Blend blend, const Matrix& m, const Rect& r, float u0, float v0, float u1,
                 float v1, std::uint32_t rgb, double alpha);
    // A texture stretched over the local rectangle (0, 0, w, h) (trim frames respected).
    void addTexture(const Texture& tex, Blend blend, const Matrix& m, double w, double h, std::uint32_t rgb,
                    double alpha);
    // Four ready vertices (top-left, top-right, bottom-left, bottom-right).
    void addVertices(const TextureSource* source, Blend blend, const Vertex (&v)[4]);

    // Writes the index list and each batch's range; nothing can be added afterwards.
    void finish();

    DrawList& list() { return list_; }

private:
    DrawList& list_;
    std::vector<ClipRect>& clips_;  // the list's own, kept between frames
    std::optional<DrawBounds> visible_;
    bool finished_ = false;
};

}  // namespace eng
