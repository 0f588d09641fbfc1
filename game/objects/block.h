#pragma once
// A block of the play field: the picture of its kind (BlockKind) over a drawing area of
// 164 x 164 units, scaled by the level to one cell. All blocks come from InGame's pool.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Geometry.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture.h"
#include "game/levels/LevelDefinition.h"

namespace orv {

class block : public eng::Sprite {
public:
    static constexpr double kArea = 164;
    // The picture of the unused red eyes (set by the play field before its pool fills).
    static std::shared_ptr<eng::Texture> redEyeTexture;

    // The pictures of the kinds, code N at N, are the pool owner's (null: no pictures).
    using KindPictures = std::vector<std::shared_ptr<eng::Texture>>;
    explicit block(const KindPictures* kinds = nullptr);
    ~block() override;

    std::unique_ptr<eng::Image> img;
    int currentFrame = 1;

    // Shows the picture of kind `frame` (the kinds' pictures); a code with no picture
    // is logged and the block keeps its picture.
    void changeTexture(int frame = 1);
    void eyesglow() {}
    void glow() {}
    void stopglow() {}
    // Alpha to 0.2 / back to 1 over 0.5 s.
    void dimon();
    void dimoff();

    // The block's bounds on the stage, the same as getBounds(nullptr). They are kept from the
    // last call and worked out again only when something they depend on has changed: the
    // placement of the block or of any container above it. While its pictures are not where
    // the block put them (or another child was added) they are worked out on every call.
    eng::Rect stageBounds() const;

private:
    bool picturesInPlace() const;

    const KindPictures* kinds_;
    std::unique_ptr<eng::Image> eye1_, eye2_;
    // What bounds_ was worked out from: the block's own placement, its parent, and the version
    // of the containers' placements above it (0: none).
    struct BoundsKey {
        double placement[7] = {};
        const eng::DisplayObject* parent = nullptr;
        std::uint64_t chain = 0;
    };
    mutable BoundsKey boundsKey_;
    mutable eng::Rect bounds_;
};

}  // namespace orv
