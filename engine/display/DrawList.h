#pragma once
// What the display tree hands to a renderer each frame: triangles in stage coordinates
// (800 x 480 points), grouped into batches that share a picture, a blend mode and a clip.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// The pixels of one picture or sheet (RGBA8, row-major, premultiplied: no). Renderers keep their
// own GPU copy keyed by id().
class TextureSource {
public:
    TextureSource(std::string name, int width, int height, std::vector<std::uint32_t> rgba);
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // One 0xAABBGGRR word per pixel (bytes R, G, B, A in memory order).
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
    std::uint64_t id_;
};

struct Vertex {
    float x, y;              // stage points
    std::uint8_t r, g, b, a; // tint times alpha (not premultiplied)
    float u, v;              // 0..1 in the source; ignored for untextured batches
};

enum class Blend : std::uint8_t { Normal, Add };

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

struct DrawList {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;
    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace eng
