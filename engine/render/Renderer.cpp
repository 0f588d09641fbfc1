/*
 * Decides which batches of a draw list need drawing, and counts them in a renderer that draws
 * nothing. stageCover looks for the topmost opaque quad that hides the whole stage,
 * firstShownBatch turns it into a starting point, and HeadlessRenderer::draw tallies from there
 * on. The counts build up between beginFrame and endFrame, which publishes them.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

bool batchDraws(const DrawBatch& batch, const DrawList& list) {
    if (batch.indexCount < 3) return false;
    // Added in 64 bits so that a large firstIndex cannot wrap round and pass the test.
    const std::uint64_t end = std::uint64_t{batch.firstIndex} + batch.indexCount;
    if (end > list.indices.size()) return false;
    if (batch.clipped && !(batch.clip.width > 0 && batch.clip.height > 0)) return false;
    return true;
}

namespace {
// Whether the two triangles at idx make an upright quad over the whole stage at full alpha.
bool coversStage(const DrawList& list, const int* idx) {
    // batchDraws checks the range of indices but not their values, so they are checked here before
    // a vertex is looked up.
    const auto n = list.vertices.size();
    for (int k = 0; k < 6; ++k)
        if (idx[k] < 0 || static_cast<std::size_t>(idx[k]) >= n) return false;
    // Expects the corner order 0 1 2, 0 2 3, with the diagonal shared; a quad laid out otherwise
    // is not recognised, which costs only some hidden drawing.
    if (idx[0] != idx[3] || idx[2] != idx[4]) return false;
    const Vertex* q[4] = {
        &list.vertices[static_cast<std::size_t>(idx[0])], &list.vertices[static_cast<std::size_t>(idx[1])],
        &list.vertices[static_cast<std::size_t>(idx[2])], &list.vertices[static_cast<std::size_t>(idx[5])]};
    for (const Vertex* v : q)
        if (v->a != 255) return false;
    // upright, the shared edge a diagonal: corners 0 and 2 opposite, 1 and 3 the other two
    const Vertex &a = *q[0], &b = *q[1], &c = *q[2], &f = *q[3];
    const auto at = [](const Vertex& v, float x, float y) { return v.x == x && v.y == y; };
    if (!((at(b, c.x, a.y) && at(f, a.x, c.y)) || (at(b, a.x, c.y) && at(f, c.x, a.y)))) return false;
    return std::min(a.x, c.x) <= 0 && std::min(a.y, c.y) <= 0 && std::max(a.x, c.x) >= kListWidth &&
           std::max(a.y, c.y) >= kListHeight;
}
}  // namespace

// Searches from the last batch back, so the most is skipped. Returns the batch, or the batch count
// when there is none; quad receives the index offset within that batch, not within the list.
std::size_t stageCover(const DrawList& list, std::uint32_t* quad) {
    for (std::size_t k = list.batches.size(); k-- > 0;) {
        const DrawBatch& b = list.batches[k];
        if (!batchDraws(b, list) || b.clipped || b.blend != Blend::Normal || !b.source) continue;
        if (b.indexCount % 6 != 0) continue;
        // whether the picture is opaque is asked last: it may have to be read for that
        for (std::uint32_t i = 0; i < b.indexCount; i += 6)
            if (coversStage(list, list.indices.data() + b.firstIndex + i) && b.source->opaque()) {
                if (quad) *quad = i;
                return k;
            }
    }
    return list.batches.size();
}

std::size_t firstShownBatch(const DrawList& list) {
    const std::size_t k = stageCover(list);
    // The covering batch itself must still be drawn; without one, drawing starts at 0.
    return k < list.batches.size() ? k : 0;
}

void HeadlessRenderer::beginFrame(Color clear) {
    clear_ = clear;
    drawCalls_ = 0;
    triangles_ = 0;
}

void HeadlessRenderer::draw(const DrawList& list) {
    for (std::size_t k = firstShownBatch(list); k < list.batches.size(); ++k) {
        const DrawBatch& b = list.batches[k];
        if (!batchDraws(b, list)) continue;
        ++drawCalls_;
        // Adds up over every list drawn in the frame, as only beginFrame resets the counts.
        triangles_ += b.indexCount / 3;
    }
}

void HeadlessRenderer::endFrame() {
    lastDrawCalls_ = drawCalls_;
    lastTriangles_ = triangles_;
    ++frames_;
}

}  // namespace eng
