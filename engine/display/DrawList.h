#pragma once
// What the display tree hands to a renderer each frame: triangles in stage coordinates
// (800 x 480 points), grouped into batches that share a picture, a blend mode and a clip.
// Each quad is two triangles split along its top-left to bottom-right diagonal (SDL's software
// renderer draws such a quad, when upright, as one rectangle copy instead of two triangles).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/TextureSource.h"

namespace eng {

struct Vertex {
    float x, y;               // stage points
    std::uint8_t r, g, b, a;  // tint times alpha (not premultiplied)
    float u, v;               // 0..1 in the source; ignored for untextured batches
};

enum class Blend : std::uint8_t { Normal, Add };

// The stage every list is in, in points.
inline constexpr float kListWidth = 800.0f;
inline constexpr float kListHeight = 480.0f;

struct ClipRect {
    float x = 0, y = 0, width = 0, height = 0;  // stage points
};

struct DrawBatch {
    const TextureSource* source = nullptr;  // nullptr: solid colour triangles
    Blend blend = Blend::Normal;
    bool clipped = false;
    ClipRect clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Stage-point bounds of what a batch covers.
struct DrawBounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct DrawList {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;

    // Kept between frames so that collecting allocates nothing once the list has grown: the
    // batch of each quad, the bounds of each batch and the clips in force while the tree is
    // being collected.
    struct Scratch {
        std::vector<std::uint32_t> quadBatch;
        std::vector<DrawBounds> bounds;
        std::vector<std::uint32_t> cursor;
        std::vector<ClipRect> clips;
    } scratch;

    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        scratch.quadBatch.clear();
        scratch.bounds.clear();
        scratch.cursor.clear();
        scratch.clips.clear();
    }
};

}  // namespace eng
