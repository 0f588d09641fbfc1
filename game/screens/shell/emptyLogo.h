#pragma once
// The menu logo: the product logo over the menus, moved among four places by
// "logoanimation1" … "logoanimation4".

#include <array>
#include <memory>
#include <optional>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace orv {

class emptyLogo : public eng::Sprite {
public:
    struct Place {
        std::optional<double> x, y, width, height;  // none: left as it is
    };
    // animation1 … animation4.
    static const std::array<Place, 4> kPlaces;
    static constexpr double kMoveSeconds = 3.0;

    emptyLogo();
    ~emptyLogo() override;

    void onAddedToStage() override;
    void initialize();
    void disposeTemporarily();
    void animation1() { moveTo(0); }
    void animation2() { moveTo(1); }
    void animation3() { moveTo(2); }
    void animation4() { moveTo(3); }

    const eng::Image* gamelogo() const { return gamelogo_.get(); }

private:
    void drawScreen();
    void moveTo(int place);

    std::unique_ptr<eng::Image> gamelogo_;
};

}  // namespace orv
