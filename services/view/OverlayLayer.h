#pragma once
// Draws what the local services show (leaderboard and achievement lists, the offer wall, the
// video countdown) over the game, from the services' overlay board. Add it on top of the display
// tree; it follows the board every frame, and a tap on it closes the view on show.

#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "services/Overlay.h"

namespace svc {

class OverlayLayer : public eng::Sprite {
public:
    // fontName: a registered bitmap font's face name.
    OverlayLayer(OverlayBoard& board, std::string fontName);
    ~OverlayLayer() override;

    // Brings the drawing up to the board (run every frame; a test may call it).
    void sync();

    const eng::TextField* title() const { return title_; }
    const std::vector<eng::TextField*>& lines() const { return lines_; }
    const eng::TextField* countdown() const { return countdown_; }

    static constexpr int kMaxLines = 9;

private:
    void onTouch(eng::TouchEvent& e);
    OverlayBoard& board_;
    std::string font_;
    OverlayView shown_;
    eng::Quad* dim_ = nullptr;
    eng::Quad* panel_ = nullptr;
    eng::TextField* title_ = nullptr;
    eng::TextField* countdown_ = nullptr;
    eng::TextField* hint_ = nullptr;
    std::vector<eng::TextField*> lines_;
    bool hooked_ = false;
};

}  // namespace svc
