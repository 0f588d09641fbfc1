#pragma once
// The shared close button as the screens see it. Every panel that opens under it says what a tap
// means while it is on top; the panels stack, and closing one shows what is under it again. With
// no panel open a tap leaves the level (the base). Game makes the one close button and hands it
// to the screens.

#include <functional>
#include <string>
#include <string_view>

namespace eng {
class Button;
}

namespace orv {

// The panels the close button closes.
enum class ClosePanel {
    BoosterCard,          // a booster's card over the level-start panel
    ShopOverBoosterCard,  // the shop opened from that card
    ShopOverLevelStart,   // the shop opened from the level-start panel or the heart screen
    Hearts,               // the heart screen of a level start without hearts
    Shop,                 // the shop opened from the field or the result panel
    BoosterMenu,          // the in-play booster menu
    ShopOverBoosterMenu,  // the shop opened from it
    ShopOverOffer,        // the shop opened from a lost level's offer
    LostLevel,            // the losing road
};

// Where the HUD plus buttons lead back to, the panel their shop opens over: the result; the
// booster panel; the level-start panel; a dialog; the in-play booster menu.
enum class PlusFlow { Result = 0, BoosterPanel = 2, LevelStart = 3, Dialog = 4, InPlayBoosters = 6 };

inline std::string_view closePanelName(ClosePanel panel) {
    switch (panel) {
        case ClosePanel::BoosterCard: return "booster card";
        case ClosePanel::ShopOverBoosterCard: return "shop over the booster card";
        case ClosePanel::ShopOverLevelStart: return "shop over the level start";
        case ClosePanel::Hearts: return "heart screen";
        case ClosePanel::Shop: return "shop";
        case ClosePanel::BoosterMenu: return "booster menu";
        case ClosePanel::ShopOverBoosterMenu: return "shop over the booster menu";
        case ClosePanel::ShopOverOffer: return "shop over the offer";
        case ClosePanel::LostLevel: return "lost level";
    }
    return "?";
}

class CloseButton {
public:
    using Action = std::function<void()>;

    virtual ~CloseButton() = default;

    // What a tap does with no panel open.
    virtual void setBase(Action tap) = 0;
    // Opens `panel` over the open ones, `tap` its meaning while on top. The same panel on top
    // again keeps its place.
    virtual void open(ClosePanel panel, Action tap) = 0;
    // `seconds` later (held by a pause of all tweens) `panel` closes with every panel over it;
    // `shown`: the button is made visible then.
    virtual void closeAfter(ClosePanel panel, double seconds, bool shown = false) = 0;
    // Every panel closed: a tap means the base again.
    virtual void toBase() = 0;
    virtual bool onTop(ClosePanel panel) const = 0;
    // Whether no panel is open.
    virtual bool atBase() const = 0;
    // Where the HUD plus buttons lead back to from now on, and now (the result at first).
    virtual void plusLeadsTo(PlusFlow flow) = 0;
    virtual PlusFlow plusFlow() const = 0;

    // A tap: the button's own id, then the meaning of the panel on top.
    virtual void tap() = 0;
    // Sends a navigation id from the close button.
    virtual void send(const std::string& id) = 0;

    // The button itself (nullptr until the close button is on the stage).
    virtual eng::Button* button() = 0;
    // Slides to (x, y), fully shown, in 0.5 s.
    virtual void slideTo(double x, double y) = 0;
};

// Opens `panel` so that closing it shows `under`: `under` opens first unless one of the two is
// already on top.
inline void openOver(CloseButton& close, ClosePanel under, CloseButton::Action underTap, ClosePanel panel,
                     CloseButton::Action tap) {
    if (!close.onTop(panel) && !close.onTop(under)) close.open(under, std::move(underTap));
    close.open(panel, std::move(tap));
}

}  // namespace orv
