#pragma once
// Collects quads into a DrawList: transforms them to stage points, applies tint and alpha per
// vertex, and merges consecutive quads of the same picture, blend and clip into one batch.

#include <cstdint>
#include <vector>

#include "engine/display/DrawList.h"
#include "engine/display/Geometry.h"

namespace eng {

class Texture;

class RenderContext {
public:
    explicit RenderContext(DrawList& list) : list_(list) {}

    // Clips everything drawn until the matching popClip to a stage rectangle (intersected with
    // the clip already in force).
    void pushClip(const Rect& stageRect);
    void popClip();
    // True when the clip in force leaves nothing to draw.
    bool clippedAway() const;

    // One quad: local rectangle r through m, texture coordinates (u0, v0)-(u1, v1).
    void addQuad(const TextureSource* source, Blend blend, const Matrix& m, const Rect& r, float u0,
                 float v0, float u1, float v1, std::uint32_t rgb, double alpha);
    // A texture stretched over the local rectangle (0, 0, w, h) (trim frames respected).
    void addTexture(const Texture& tex, Blend blend, const Matrix& m, double w, double h,
                    std::uint32_t rgb, double alpha);
    // Four ready vertices (top-left, top-right, bottom-left, bottom-right).
    void addVertices(const TextureSource* source, Blend blend, const Vertex (&v)[4]);

    DrawList& list() { return list_; }

private:
    DrawList& list_;
    std::vector<ClipRect> clips_;
};

}  // namespace eng
