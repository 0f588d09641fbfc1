#pragma once
// A block of the play field: the picture of its kind (BlockKind) over a drawing area of
// 164 x 164 units, scaled by the level to one cell. All blocks come from InGame's pool.

#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture.h"
#include "game/levels/LevelDefinition.h"

namespace orv {

// The code of a block kind, as currentFrame holds it.
constexpr int kindCode(BlockKind k) { return static_cast<int>(k); }

class block : public eng::Sprite {
public:
    static constexpr double kArea = 164;
    // The picture of the unused red eyes (set by the play field before its pool fills).
    static std::shared_ptr<eng::Texture> redEyeTexture;

    block();
    ~block() override;

    std::unique_ptr<eng::Image> img;
    int currentFrame = 1;

    // Shows the picture of kind `frame` (InGame::state.bsTextures); a code with no picture
    // is logged and the block keeps its picture.
    void changeTexture(int frame = 1);
    void eyesglow() {}
    void glow() {}
    void stopglow() {}
    // Alpha to 0.2 / back to 1 over 0.5 s.
    void dimon();
    void dimoff();

private:
    std::unique_ptr<eng::Image> eye1_, eye2_;
};

}  // namespace orv
