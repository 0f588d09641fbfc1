#pragma once
// Draws the display tree's DrawList of one frame. A frame is beginFrame, any number of draw
// calls, endFrame (which presents it).

#include <cstddef>
#include <cstdint>

#include "engine/display/DrawList.h"

namespace eng {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct OutputSize {
    int width = 0;
    int height = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Color clear) = 0;
    virtual void draw(const DrawList& list) = 0;
    virtual void endFrame() = 0;

    // Draw calls of the last finished frame.
    virtual int drawCalls() const = 0;
    // Pixels the stage is stretched over.
    virtual OutputSize outputSize() const = 0;
};

// Whether a batch draws anything: it has triangles and its clip (if any) is not empty.
// Renderers agree on this, so the headless count matches the real one.
bool batchDraws(const DrawBatch& batch, const DrawList& list);
// The first batch that can be seen: what is drawn before a quad covering the whole stage with an
// opaque picture at full alpha is hidden under it. Renderers agree on this as well.
std::size_t firstShownBatch(const DrawList& list);
// The last batch with such a quad (and, in quad, where its indices begin within the batch); the
// number of batches when there is none.
std::size_t stageCover(const DrawList& list, std::uint32_t* quad = nullptr);

// Draws nothing; counts what a real renderer would draw.
class HeadlessRenderer final : public Renderer {
public:
    explicit HeadlessRenderer(OutputSize size = {800, 480}) : size_(size) {}

    void beginFrame(Color clear) override;
    void draw(const DrawList& list) override;
    void endFrame() override;
    int drawCalls() const override { return lastDrawCalls_; }
    OutputSize outputSize() const override { return size_; }

    void setOutputSize(OutputSize size) { size_ = size; }
    // Frames finished so far, and triangles of the last one.
    std::int64_t frames() const { return frames_; }
    std::int64_t triangles() const { return lastTriangles_; }
    Color lastClear() const { return clear_; }

private:
    OutputSize size_;
    Color clear_;
    int drawCalls_ = 0, lastDrawCalls_ = 0;
    std::int64_t triangles_ = 0, lastTriangles_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace eng
