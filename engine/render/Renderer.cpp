#include "engine/render/Renderer.h"

namespace eng {

bool batchDraws(const DrawBatch& batch, const DrawList& list) {
    if (batch.indexCount < 3) return false;
    const std::uint64_t end = std::uint64_t{batch.firstIndex} + batch.indexCount;
    if (end > list.indices.size()) return false;
    if (batch.clipped && !(batch.clip.width > 0 && batch.clip.height > 0)) return false;
    return true;
}

void HeadlessRenderer::beginFrame(Color clear) {
    clear_ = clear;
    drawCalls_ = 0;
    triangles_ = 0;
}

void HeadlessRenderer::draw(const DrawList& list) {
    for (const DrawBatch& b : list.batches) {
        if (!batchDraws(b, list)) continue;
        ++drawCalls_;
        triangles_ += b.indexCount / 3;
    }
}

void HeadlessRenderer::endFrame() {
    lastDrawCalls_ = drawCalls_;
    lastTriangles_ = triangles_;
    ++frames_;
}

}  // namespace eng
