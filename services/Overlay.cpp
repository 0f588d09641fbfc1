/*
 * Holds at most one view with its two callbacks; dismiss() runs the close callback, clear() drops
 * it.
 */
#include "services/Overlay.h"

#include "engine/runtime/Log.h"

namespace svc {

void OverlayBoard::show(OverlayView view, std::function<void()> onClosed, std::function<bool(int)> onRow) {
    if (showing()) dismiss();
    eng::log::info("overlay shown: {} ({} lines)", view.title, view.lines.size() + view.rows.size());
    view_ = std::move(view);
    onClosed_ = std::move(onClosed);
    onRow_ = std::move(onRow);
}

bool OverlayBoard::choose(int row) {
    if (!takesRowTaps() || row < 0 || static_cast<std::size_t>(row) >= view_.rows.size()) return false;
    // The handler may show another view: it runs from a copy.
    const auto fn = onRow_;
    return fn(row);
}

void OverlayBoard::dismiss() {
    if (!showing()) return;
    eng::log::info("overlay closed: {}", view_.title);
    view_ = {};
    onRow_ = {};
    // The callback is moved out and the board emptied before it runs, so a view shown from inside
    // it is not wiped afterwards.
    auto fn = std::move(onClosed_);
    onClosed_ = {};
    if (fn) fn();
}

void OverlayBoard::clear() {
    view_ = {};
    onClosed_ = {};
    onRow_ = {};
}

}  // namespace svc
