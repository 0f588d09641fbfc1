/*
 * Hands out and takes back a fixed number of display objects through a stack. counter_ splits
 * items_: the free objects lie below it, and the slots from it upward are stale until returnSprite
 * writes over them. owned_ keeps the objects alive as long as the pool and gives the index that
 * free_ uses, so a return is checked before the stack changes.
 */
#include "game/objectpool/SpritePool.h"

#include "engine/runtime/Log.h"

namespace orv {

SpritePool::SpritePool(const std::function<std::unique_ptr<eng::DisplayObject>()>& make, int len) {
    if (len < 0) len = 0;
    owned_.resize(static_cast<std::size_t>(len));
    items_.resize(static_cast<std::size_t>(len), nullptr);
    free_.assign(static_cast<std::size_t>(len), true);
    // With len 3, the first object made goes to items_[2] and owned_[0]; the first getSprite
    // lowers counter_ from 3 to 2 and hands out that one.
    for (int i = len - 1; i >= 0; --i) {
        auto made = make();
        items_[static_cast<std::size_t>(i)] = made.get();
        owned_[static_cast<std::size_t>(len - 1 - i)] = std::move(made);
    }
    counter_ = len;
}

SpritePool::~SpritePool() = default;

int SpritePool::indexOf(const eng::DisplayObject* s) const {
    for (std::size_t i = 0; i < owned_.size(); ++i)
        if (owned_[i].get() == s) return static_cast<int>(i);
    return -1;
}

bool SpritePool::owns(const eng::DisplayObject* s) const { return s && indexOf(s) >= 0; }

bool SpritePool::isFree(const eng::DisplayObject* s) const {
    int i = s ? indexOf(s) : -1;
    return i >= 0 && free_[static_cast<std::size_t>(i)];
}

eng::DisplayObject* SpritePool::getSprite() {
    if (beforeTake_) {
        // A copy is run, so the callback may replace beforeTake_ meanwhile. It comes ahead of the
        // counter check, so objects it gives back can be taken at once.
        auto fn = beforeTake_;
        fn();
    }
    if (counter_ <= 0) {
        lastError_ = kExhausted;
        eng::log::error("{}", kExhausted);
        return nullptr;
    }
    lastError_.clear();
    --counter_;
    eng::DisplayObject* s = items_[static_cast<std::size_t>(counter_)];
    int i = indexOf(s);
    if (i >= 0) free_[static_cast<std::size_t>(i)] = false;
    return s;
}

bool SpritePool::returnSprite(eng::DisplayObject* s) {
    int i = s ? indexOf(s) : -1;
    if (i < 0) {
        lastError_ = "not an object of this pool";
        eng::log::warn("SpritePool: an object that is not the pool's was given back; ignored");
        return false;
    }
    if (free_[static_cast<std::size_t>(i)] || counter_ >= size()) {
        lastError_ = "already free";
        eng::log::warn("SpritePool: an object was given back twice; ignored");
        return false;
    }
    lastError_.clear();
    items_[static_cast<std::size_t>(counter_)] = s;
    ++counter_;
    free_[static_cast<std::size_t>(i)] = true;
    return true;
}

}  // namespace orv
