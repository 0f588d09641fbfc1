#pragma once
// The backdrop layer, the lowest of the game: the menus' background, a star field and the five
// world backdrops (a full-stage sky and a full-stage planet layer each). "bg1" … "bg5" bring a
// world in, "bgout" sends them away, "Shake" jolts the layer.

#include <array>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"

namespace orv {

class backgrounds : public eng::Sprite {
public:
    static constexpr double kParkX = 800;
    static constexpr double kInSeconds = 0.1;
    static constexpr double kOutSeconds = 1.0;
    static constexpr double kFadeSeconds = 1.0;
    static constexpr double kShakeSeconds = 0.5;

    backgrounds();
    ~backgrounds() override;

    void onAddedToStage() override;
    void initializefade();
    void initialize();
    void disposeTemporarily();
    void animationin1() { animationin(1); }
    void animationin2() { animationin(2); }
    void animationin3() { animationin(3); }
    void animationin4() { animationin(4); }
    void animationin5() { animationin(5); }
    void animationout();
    void Shake();
    void blockanimationadd() {}
    void blockanimationremove() {}
    void backgroundvisibleon();
    void backgroundvisibleoff();
    void endShake();

    // World n's sky and planets (1-5); null before the layer is built.
    eng::Image* sky(int world) const;
    eng::Image* planets(int world) const;
    eng::Image* menuBackground() const { return bg_.get(); }
    eng::ParticleSystem* starField() const { return stars_.get(); }

private:
    void drawScreen();
    void animationin(int world);

    std::unique_ptr<eng::Image> bg_;
    // The skies and planets of worlds 1 to 5 and the star field.
    std::unique_ptr<eng::Image> bg1_, bg2_, bg3_, bg4_, bg5_;
    std::unique_ptr<eng::Image> bg1planets_, greenbackgroundplanet_, orangebackgroundplanets_, bg4planets_, bg5planets_;
    std::unique_ptr<eng::ParticleSystem> stars_;
};

}  // namespace orv
