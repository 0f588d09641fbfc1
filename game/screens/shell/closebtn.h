#pragma once
// The shared close button of every panel and dialog. Game creates it at the loading stage
// "addothers7", over everything else. What a tap does depends on the close-button code
// `ingamemenuscreens.levelstartnumber`, which the panels set when they open.

#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/ClassState.h"
#include "game/screens/PlayField.h"

namespace orv {

class closebtn : public eng::Sprite {
public:
    // The close button of the panels over the play field `field`.
    explicit closebtn(PlayField& field);
    ~closebtn() override;

    // Makes the close button visible, parked above the stage ("closebtnini").
    void initialize();
    void onAddedToStage() override;

    // The tap on the close button.
    void buttons();
    // Run 0.1 s after the taps that schedule them.
    void zero();
    void one();
    void eight();

    // Its places: parked above the stage, beside a panel, beside the shop.
    static constexpr double kParkX = 493.2, kParkY = -405.85;
    static constexpr eng::Point kParked{kParkX, kParkY};
    static constexpr eng::Point kBesidePanel{493.2, 88.75};
    static constexpr eng::Point kBesideShop{593.45, 86.3};

    struct Fields {
        std::unique_ptr<eng::Button> closeBtn;  // the one close button; panels move and enable it
    };
    static Fields state;

private:
    PlayField& field_;
    void send(const std::string& id);
    void worldMusic();
    // A one-shot timer made as a tween of a hidden text, so a pause of all tweens holds it.
    void after(double seconds, void (closebtn::*fn)());

    bool built_ = false;
    std::unique_ptr<eng::TextField> timerText_;
};

inline closebtn::Fields closebtn::state;
inline const ClassStateReset kClosebtnStateReset{[] { closebtn::state = {}; }};

}  // namespace orv
