/*
 * Builds a sprite from one picture and two eyes that share a texture; the unique_ptr members own
 * the three images, while addChild gets raw pointers, the picture first.
 */
#include "game/objects/deathblock.h"

#include "game/Assets.h"

namespace orv {

deathblock::deathblock() : deathblock(Assets::findTexture("death-block"), Assets::findTexture("red-eye")) {}

deathblock::deathblock(std::shared_ptr<eng::Texture> picture, std::shared_ptr<eng::Texture> eye) {
    img_ = std::make_unique<eng::Image>(std::move(picture));
    addChild(img_.get());
    eye1_ = std::make_unique<eng::Image>(eye);
    eye2_ = std::make_unique<eng::Image>(eye);
    for (auto* e : {eye1_.get(), eye2_.get()}) {
        e->setQuadSize(6, 6);
        addChild(e);
    }
}

deathblock::~deathblock() = default;

}  // namespace orv
