#pragma once
// The splash: the maker's logo and the legal line. Shown at start-up, it waits 5 s, fades out in
// 1 s and then sends "MainMenu", once.

#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace orv {

class Logo : public eng::Sprite {
public:
    static constexpr double kWait = 5.0;
    static constexpr double kFade = 1.0;

    Logo();
    ~Logo() override;

    void onAddedToStage() override;
    // Shows the splash and starts its timer.
    void initialize();
    // Hides it.
    void disposeTemporarily();

    const eng::Image* logo() const { return logo_.get(); }
    const eng::Image* legal() const { return legal_.get(); }

private:
    void drawScreen();
    void faded();

    std::unique_ptr<eng::Image> logo_;
    std::unique_ptr<eng::Image> legal_;
    bool sent_ = false;
};

}  // namespace orv
