#pragma once
// Quad: a rectangle of one colour. Image: a texture drawn over such a rectangle, tinted by its
// colour. MovieClip: an image that shows one of several frames.

#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Texture.h"

namespace eng {

class Quad : public DisplayObject {
public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);

    // The size of the rectangle in its own space (before scaling).
    double quadWidth() const { return w_; }
    double quadHeight() const { return h_; }
    void setQuadSize(double w, double h);

    void render(RenderContext& ctx, const Matrix& toStage, double alpha) const override;

protected:
    std::optional<Rect> localRect() const override { return Rect{0, 0, w_, h_}; }

private:
    double w_, h_;
};

class Image : public Quad {
public:
    // A null texture draws the placeholder checker (and says so in the log).
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Swaps the picture. The rectangle keeps its size unless readjust is asked for, which sets
    // it to the new texture's size.
    void setTexture(std::shared_ptr<Texture> texture, bool readjust = false);
    // Sets the rectangle to the texture's size in points.
    void readjustSize();

    void render(RenderContext& ctx, const Matrix& toStage, double alpha) const override;

private:
    std::shared_ptr<Texture> texture_;
};

class MovieClip : public Image {
public:
    // Frames in order (usually an atlas family: atlas.getTextures(prefix)). An empty list
    // shows the placeholder as its only frame.
    explicit MovieClip(std::vector<std::shared_ptr<Texture>> frames);

    int numFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    // Out-of-range frames are clamped into 0 .. numFrames - 1.
    void setCurrentFrame(int frame);
    void addFrame(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& frameTexture(int frame) const;

private:
    std::vector<std::shared_ptr<Texture>> frames_;
    int current_ = 0;
};

}  // namespace eng
