#include "game/objects/block.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"

namespace orv {

std::shared_ptr<eng::Texture> block::redEyeTexture;

namespace {
std::shared_ptr<eng::Texture> kindTexture(const block::KindPictures* kinds, int code) {
    if (!kinds || code < 0 || static_cast<std::size_t>(code) >= kinds->size()) return nullptr;
    return (*kinds)[static_cast<std::size_t>(code)];
}

// Where the eyes sit in the block.
constexpr double kEyeSize = 22.8;
constexpr double kEye1X = 110.9, kEye2X = 140.9, kEyeY = 47.25;
}  // namespace

block::block(const KindPictures* kinds) : kinds_(kinds) {
    img = std::make_unique<eng::Image>(kindTexture(kinds_, 0));
    img->setQuadSize(kArea, kArea);
    addChild(img.get());
    eye1_ = std::make_unique<eng::Image>(redEyeTexture);
    eye2_ = std::make_unique<eng::Image>(redEyeTexture);
    for (auto* e : {eye1_.get(), eye2_.get()}) {
        e->setQuadSize(kEyeSize, kEyeSize);
        e->setAlpha(0);
        addChild(e);
    }
    eye1_->setPosition(kEye1X, kEyeY);
    eye2_->setPosition(kEye2X, kEyeY);
}

block::~block() = default;

void block::changeTexture(int frame) {
    auto tex = kindTexture(kinds_, frame);
    if (!tex && (!kinds_ || frame < 0 || static_cast<std::size_t>(frame) >= kinds_->size())) {
        eng::log::warn("block: no picture for kind {}", frame);
    } else {
        img->setTexture(tex);
        img->setQuadSize(kArea, kArea);
    }
    currentFrame = frame;
}

namespace {

// Bit for bit, so a kept result is only used for the very inputs it came from.
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

void placementOf(const eng::DisplayObject* o, double out[7]) {
    out[0] = o->x(), out[1] = o->y(), out[2] = o->pivotX(), out[3] = o->pivotY();
    out[4] = o->scaleX(), out[5] = o->scaleY(), out[6] = o->rotation();
}

bool samePlacement(const double a[7], const double b[7]) {
    for (int i = 0; i < 7; ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

// A picture at (x, y) of size w x h, neither scaled, turned nor pivoted.
bool laidOut(const eng::Image* pic, double x, double y, double w, double h) {
    const double want[7] = {x, y, 0, 0, 1, 1, 0};
    double have[7];
    placementOf(pic, have);
    return samePlacement(have, want) && same(pic->quadWidth(), w) && same(pic->quadHeight(), h);
}

// The containers above the last block asked, with a version that changes whenever their
// placements do. All blocks of a level share one chain, so it is checked against containers
// that are already in the cache.
struct Chain {
    static constexpr int kMaxDepth = 8;
    struct Entry {
        const eng::DisplayObject* obj;
        double placement[7];
    };
    Entry entries[kMaxDepth];
    int depth = -1;  // -1: nothing recorded yet
    std::uint64_t version = 0;
};
Chain g_chain;
std::uint64_t g_chainVersions = 0;

// The version of the chain from `parent` up to the root; 0 when it is too deep to record.
std::uint64_t chainVersion(const eng::DisplayObject* parent) {
    Chain& c = g_chain;
    int i = 0;
    bool unchanged = c.depth >= 0;
    for (const eng::DisplayObject* o = parent; o; o = o->parent(), ++i) {
        if (i == Chain::kMaxDepth) {
            c.depth = -1;
            return 0;
        }
        double p[7];
        placementOf(o, p);
        Chain::Entry& e = c.entries[i];
        if (unchanged && i < c.depth && e.obj == o && samePlacement(e.placement, p)) continue;
        unchanged = false;
        e.obj = o;
        std::copy(p, p + 7, e.placement);
    }
    if (unchanged && i == c.depth) return c.version;
    c.depth = i;
    c.version = ++g_chainVersions;
    return c.version;
}

}  // namespace

bool block::picturesInPlace() const {
    const auto& kids = children();
    return !clipRect() && kids.size() == 3 && kids[0] == img.get() && kids[1] == eye1_.get() &&
           kids[2] == eye2_.get() && laidOut(img.get(), 0, 0, kArea, kArea) &&
           laidOut(eye1_.get(), kEye1X, kEyeY, kEyeSize, kEyeSize) &&
           laidOut(eye2_.get(), kEye2X, kEyeY, kEyeSize, kEyeSize);
}

eng::Rect block::stageBounds() const {
    BoundsKey now;
    placementOf(this, now.placement);
    now.parent = parent();
    now.chain = picturesInPlace() ? chainVersion(now.parent) : 0;
    const BoundsKey& kept = boundsKey_;
    if (now.chain != 0 && now.chain == kept.chain && now.parent == kept.parent &&
        samePlacement(now.placement, kept.placement))
        return bounds_;
    bounds_ = getBounds(nullptr);
    boundsKey_ = now;
    return bounds_;
}

void block::dimon() { eng::tweenTo(this, 0.5, {{eng::Prop::Alpha, 0.2}}); }

void block::dimoff() { eng::tweenTo(this, 0.5, {{eng::Prop::Alpha, 1}}); }

}  // namespace orv
