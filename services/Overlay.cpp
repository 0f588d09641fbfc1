#include "services/Overlay.h"

#include "engine/runtime/Log.h"

namespace svc {

void OverlayBoard::show(OverlayView view, std::function<void()> onClosed) {
    if (showing()) dismiss();
    eng::log::info("overlay shown: {} ({} lines)", view.title, view.lines.size() + view.rows.size());
    view_ = std::move(view);
    onClosed_ = std::move(onClosed);
}

void OverlayBoard::dismiss() {
    if (!showing()) return;
    eng::log::info("overlay closed: {}", view_.title);
    view_ = {};
    auto fn = std::move(onClosed_);
    onClosed_ = {};
    if (fn) fn();
}

void OverlayBoard::clear() {
    view_ = {};
    onClosed_ = {};
}

}  // namespace svc
