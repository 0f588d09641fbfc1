#pragma once
// What a local service shows over the game: the leaderboard and achievement views, the offer
// wall and the rewarded "video" (a countdown). One at a time. The app draws current() with the
// display framework and hands a tap on it to dismiss().

#include <functional>
#include <string>
#include <vector>

namespace svc {

enum class OverlayKind { None, Leaderboards, Achievements, OfferWall, Video };

struct OverlayView {
    OverlayKind kind = OverlayKind::None;
    std::string title;
    std::vector<std::string> lines;
    int secondsLeft = 0;  // the video's countdown; 0 for the lists
};

class OverlayBoard {
public:
    // Shows a view; onClosed runs when it is dismissed or replaced. A view already showing is
    // closed first.
    void show(OverlayView view, std::function<void()> onClosed = {});
    // Closes the view on show (a tap on it, or a test).
    void dismiss();
    // Closes it without its close callback (the owner ends it itself).
    void clear();
    bool showing() const { return view_.kind != OverlayKind::None; }
    const OverlayView& current() const { return view_; }
    OverlayView& mutableCurrent() { return view_; }

private:
    OverlayView view_;
    std::function<void()> onClosed_;
};

}  // namespace svc
