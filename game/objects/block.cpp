#include "game/objects/block.h"

#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/screens/InGame.h"

namespace orv {

std::shared_ptr<eng::Texture> block::redEyeTexture;

namespace {
std::shared_ptr<eng::Texture> kindTexture(int code) {
    const auto& t = InGame::state.bsTextures;
    if (code < 0 || static_cast<std::size_t>(code) >= t.size()) return nullptr;
    return t[static_cast<std::size_t>(code)];
}
}  // namespace

block::block() {
    img = std::make_unique<eng::Image>(kindTexture(0));
    img->setQuadSize(kArea, kArea);
    addChild(img.get());
    eye1_ = std::make_unique<eng::Image>(redEyeTexture);
    eye2_ = std::make_unique<eng::Image>(redEyeTexture);
    for (auto* e : {eye1_.get(), eye2_.get()}) {
        e->setQuadSize(22.8, 22.8);
        e->setAlpha(0);
        addChild(e);
    }
    eye1_->setPosition(110.9, 47.25);
    eye2_->setPosition(140.9, 47.25);
}

block::~block() = default;

void block::changeTexture(int frame) {
    auto tex = kindTexture(frame);
    if (!tex && static_cast<std::size_t>(frame) >= InGame::state.bsTextures.size()) {
        eng::log::warn("block: no picture for kind {}", frame);
    } else {
        img->setTexture(tex);
        img->setQuadSize(kArea, kArea);
    }
    currentFrame = frame;
}

void block::dimon() { eng::tweenTo(this, 0.5, {{eng::Prop::Alpha, 0.2}}); }

void block::dimoff() { eng::tweenTo(this, 0.5, {{eng::Prop::Alpha, 1}}); }

}  // namespace orv
