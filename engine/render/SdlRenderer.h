#pragma once
// The SDL renderer: one SDL_RenderGeometry call per batch, a GPU copy of each picture made on
// first use and kept by its id, the 800 x 480 stage stretched over the whole output. On SDL's
// software renderer, in a window as on a canvas, upright quads are drawn straight into the
// output's pixels instead (SDL's arithmetic without SDL's cost per copy); what is under a
// picture covering the whole output, and the clear under it, is left out.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class SdlRenderer final : public Renderer {
public:
    // Draws with r; destroys it with itself when owned.
    SdlRenderer(SDL_Renderer* r, bool owned);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Color clear) override;
    void draw(const DrawList& list) override;
    void endFrame() override;
    int drawCalls() const override;
    OutputSize outputSize() const override;

    SDL_Renderer* sdl() const;
    // GPU copies held now.
    std::size_t cachedTextures() const;
    // Frees every GPU copy (after the device lost them); they are made again on next use.
    void forgetTextures();
    // A copy unused for this many frames is freed (its picture may be gone).
    void setTextureKeepFrames(int frames);
    // The surface a software renderer made for a surface (not a window) draws into (it must
    // outlive the renderer, or be set back to null first): upright quads are then drawn straight
    // into its pixels. In a window the renderer finds the window's surface itself.
    void setOutputSurface(SDL_Surface* output);
    // Whether upright quads are drawn straight into the output's pixels: the software path, in a
    // window or on a canvas, when the output's pixels are laid out as the pictures' are.
    bool drawsStraight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// An 800 x 480 (or other size) picture drawn by SDL's software renderer: screenshots, pixel
// probes and benchmarks. Needs no window and no video driver.
class SoftwareCanvas {
public:
    explicit SoftwareCanvas(int width = 800, int height = 480);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // Draws one frame.
    void render(const DrawList& list, Color clear = {0, 0, 0, 255});
    SdlRenderer* renderer() const { return renderer_.get(); }
    // A pixel of the last frame (transparent black outside).
    Color pixel(int x, int y) const;
    bool savePng(const std::string& path) const;

private:
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// Renders one DrawList through the software path and writes it as a PNG. False (and a log
// line) when it could not.
bool writeScreenshot(const DrawList& list, const std::string& path, Color clear = {0, 0, 0, 255});

}  // namespace eng
