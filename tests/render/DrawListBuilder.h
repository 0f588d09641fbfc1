/*
 * Turns chained quad() calls into the vertices, indices and batches of one draw list. Each quad
 * adds four vertices first, then settles which batch it belongs to, then adds six indices and
 * counts them in that batch. The batch step has to fall between the other two, because a new batch
 * takes the current index count as its start.
 */
#pragma once
// Builds DrawLists by hand: each quad() call adds two triangles, in a new batch unless it
// shares the last batch's picture, blend and clip.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DrawList.h"

namespace rendertest {

struct Rgba {
    std::uint8_t r, g, b, a;
};

inline std::shared_ptr<eng::TextureSource> solidTexture(const std::string& name, int w, int h, Rgba c) {
    // Red sits in the lowest byte and alpha in the highest: {255, 0, 0, 255} becomes 0xFF0000FF.
    const std::uint32_t word =
        std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16 | std::uint32_t{c.a} << 24;
    return std::make_shared<eng::TextureSource>(name, w, h, std::vector<std::uint32_t>(std::size_t(w) * h, word));
}

struct Builder {
    eng::DrawList list;

    // The batch keeps src as a bare pointer, so the texture must outlive the list; clip is copied.
    Builder& quad(float x0, float y0, float x1, float y1, Rgba tint, const eng::TextureSource* src = nullptr,
                  eng::Blend blend = eng::Blend::Normal, const eng::ClipRect* clip = nullptr) {
        // Taken before the corners are added: the second quad gets base 4 and indices 4, 5, 6, 4,
        // 6, 7.
        const int base = static_cast<int>(list.vertices.size());
        const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i)
            list.vertices.push_back({xs[i], ys[i], tint.r, tint.g, tint.b, tint.a, us[i], vs[i]});
        startBatch(src, blend, clip);
        for (int i : {0, 1, 2, 0, 2, 3}) list.indices.push_back(base + i);
        list.batches.back().indexCount += 6;
        return *this;
    }

    // Begins a new batch even when the last one matches.
    Builder& split() {
        // Nothing is added yet; the flag waits for the next quad, so a split at the end leaves no
        // empty batch.
        forceNew_ = true;
        return *this;
    }

private:
    void startBatch(const eng::TextureSource* src, eng::Blend blend, const eng::ClipRect* clip) {
        if (!forceNew_ && !list.batches.empty()) {
            const eng::DrawBatch& b = list.batches.back();
            // Clips are compared by value, so two equal rectangles at different addresses share a
            // batch; no clip matches only no clip.
            const bool sameClip = (clip != nullptr) == b.clipped &&
                                  (!clip || (clip->x == b.clip.x && clip->y == b.clip.y &&
                                             clip->width == b.clip.width && clip->height == b.clip.height));
            if (b.source == src && b.blend == blend && sameClip) return;
        }
        forceNew_ = false;
        eng::DrawBatch b;
        b.source = src;
        b.blend = blend;
        b.clipped = clip != nullptr;
        if (clip) b.clip = *clip;
        b.firstIndex = static_cast<std::uint32_t>(list.indices.size());
        list.batches.push_back(b);
    }
    bool forceNew_ = false;
};

}  // namespace rendertest
