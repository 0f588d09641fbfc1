#pragma once
// The Skull Block picture with its red eyes: made once at start-up and never shown. Its
// operations do nothing.

#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture.h"

namespace orv {

class deathblock : public eng::Sprite {
public:
    deathblock();
    // The picture and the eyes; null textures draw the placeholder.
    deathblock(std::shared_ptr<eng::Texture> picture, std::shared_ptr<eng::Texture> eye);
    ~deathblock() override;

    void glow() {}
    void stopglow() {}
    void dimon() {}
    void dimoff() {}
    void eyesglow() {}

private:
    std::unique_ptr<eng::Image> img_, eye1_, eye2_;
};

}  // namespace orv
