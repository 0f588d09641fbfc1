#include "services/view/OverlayLayer.h"

#include "engine/runtime/Loop.h"

namespace svc {

namespace {
constexpr double kStageW = 800, kStageH = 480;
constexpr double kPanelX = 150, kPanelY = 50, kPanelW = 500, kPanelH = 380;

bool same(const OverlayView& a, const OverlayView& b) {
    return a.kind == b.kind && a.title == b.title && a.lines == b.lines && a.secondsLeft == b.secondsLeft;
}
}  // namespace

OverlayLayer::OverlayLayer(OverlayBoard& board, std::string fontName) : board_(board), font_(std::move(fontName)) {
    dim_ = adopt(std::make_unique<eng::Quad>(kStageW, kStageH, 0x000000));
    dim_->setAlpha(0.6);
    panel_ = adopt(std::make_unique<eng::Quad>(kPanelW, kPanelH, 0x1E2640));
    panel_->setPosition(kPanelX, kPanelY);
    title_ = adopt(std::make_unique<eng::TextField>(kPanelW - 40, 44, "", font_, 28, 0xFFFFFF));
    title_->setPosition(kPanelX + 20, kPanelY + 14);
    for (int i = 0; i < kMaxLines; ++i) {
        auto* line = adopt(std::make_unique<eng::TextField>(kPanelW - 40, 28, "", font_, 18, 0xFFFFFF));
        line->setHAlign(eng::HAlign::Left);
        line->setPosition(kPanelX + 20, kPanelY + 70 + 28.0 * i);
        lines_.push_back(line);
    }
    countdown_ = adopt(std::make_unique<eng::TextField>(kPanelW - 40, 120, "", font_, 96, 0xFFFFFF));
    countdown_->setPosition(kPanelX + 20, kPanelY + 150);
    hint_ = adopt(std::make_unique<eng::TextField>(kPanelW - 40, 28, "", font_, 16, 0xAAB4CC));
    hint_->setPosition(kPanelX + 20, kPanelY + kPanelH - 40);
    for (auto* t : {title_, countdown_, hint_}) t->setTouchable(false);
    for (auto* t : lines_) t->setTouchable(false);
    setVisible(false);
    addEventListener(eng::EventType::Touch, this, &OverlayLayer::onTouch);
    if (eng::Loop::exists()) {
        eng::Loop::current().addFrameHandler(this, &OverlayLayer::sync);
        hooked_ = true;
    }
}

OverlayLayer::~OverlayLayer() {
    if (hooked_ && eng::Loop::exists()) eng::Loop::current().removeFrameHandlersOf(this);
}

void OverlayLayer::sync() {
    const OverlayView& v = board_.current();
    if (same(v, shown_)) return;
    shown_ = v;
    setVisible(v.kind != OverlayKind::None);
    title_->setText(v.title);
    const bool video = v.kind == OverlayKind::Video;
    for (int i = 0; i < kMaxLines; ++i) {
        const auto n = static_cast<std::size_t>(i);
        std::string text = n < v.lines.size() ? v.lines[n] : std::string();
        if (i == kMaxLines - 1 && v.lines.size() > static_cast<std::size_t>(kMaxLines))
            text = "... and " + std::to_string(v.lines.size() - kMaxLines + 1) + " more";
        lines_[n]->setText(text);
    }
    countdown_->setText(video ? std::to_string(v.secondsLeft) : std::string());
    hint_->setText(video ? "Tap to close the video" : "Tap to close");
}

void OverlayLayer::onTouch(eng::TouchEvent& e) {
    if (!visible()) return;
    if (e.getTouch(this, eng::TouchPhase::Ended)) {
        board_.dismiss();
        sync();
    }
}

}  // namespace svc
