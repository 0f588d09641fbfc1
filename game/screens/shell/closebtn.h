#pragma once
// The shared close button of every panel and dialog. Game makes it first and hands it to the
// screens as a CloseButton; it joins the stage at the loading stage "addothers7", over
// everything else. It keeps the stack of open panels: each panel that opens pushes what a tap
// means while it is on top, a level start or a leave clears it back to the base, and a tap runs
// the meaning on top.

#include <memory>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/screens/CloseButton.h"

namespace orv {

class closebtn : public eng::Sprite, public CloseButton {
public:
    closebtn();
    ~closebtn() override;

    // Makes the close button visible, parked above the stage ("closebtnini").
    void initialize();
    void onAddedToStage() override;

    // The tap on the close button.
    void buttons();

    void setBase(Action tap) override;
    void open(ClosePanel panel, Action tap) override;
    void closeAfter(ClosePanel panel, double seconds, bool shown = false) override;
    void toBase() override;
    bool onTop(ClosePanel panel) const override;
    bool atBase() const override;
    void plusLeadsTo(PlusFlow flow) override { plus_ = flow; }
    PlusFlow plusFlow() const override { return plus_; }
    void tap() override;
    void send(const std::string& id) override;
    eng::Button* button() override { return closeBtn_.get(); }
    void slideTo(double x, double y) override;

    // Its places: parked above the stage, beside a panel, beside the shop.
    static constexpr double kParkX = 493.2, kParkY = -405.85;
    static constexpr eng::Point kParked{kParkX, kParkY};
    static constexpr eng::Point kBesidePanel{493.2, 88.75};
    static constexpr eng::Point kBesideShop{593.45, 86.3};

private:
    PlusFlow plus_ = PlusFlow::Result;
    struct Open {
        ClosePanel panel;
        Action tap;
    };
    void closeNow(ClosePanel panel);

    Action base_;
    std::vector<Open> open_;  // the open panels, the top last
    bool built_ = false;
    std::unique_ptr<eng::Button> closeBtn_;
    // One-shot timers made as tweens of a hidden text, so a pause of all tweens holds them.
    std::unique_ptr<eng::TextField> timerText_;
};

}  // namespace orv
