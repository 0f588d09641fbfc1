#pragma once
// A fixed pool of display objects, made all at once. It works as a stack: the object given
// back last is the next one taken. Taking from an empty pool, giving back an object twice or
// one that is not the pool's are logged and refused; nothing is ever created on the way.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace orv {

class SpritePool {
public:
    static constexpr const char* kExhausted = "You exhausted the pool!";

    // Makes `len` objects with `make`, stored from the last index down to index 0, so the
    // first getSprite hands out the object made first.
    SpritePool(const std::function<std::unique_ptr<eng::DisplayObject>()>& make, int len);
    ~SpritePool();
    SpritePool(const SpritePool&) = delete;
    SpritePool& operator=(const SpritePool&) = delete;

    // The next free object; null (and the error logged) when none is free.
    eng::DisplayObject* getSprite();
    template <class T>
    T* getSpriteAs() {
        return dynamic_cast<T*>(getSprite());
    }
    // Gives an object back. False (and logged) for an object that is already free or not
    // the pool's.
    bool returnSprite(eng::DisplayObject* s);

    // Free objects.
    int counter() const { return counter_; }
    int size() const { return static_cast<int>(owned_.size()); }
    bool owns(const eng::DisplayObject* s) const;
    bool isFree(const eng::DisplayObject* s) const;
    // The object at an index of the stack (the first `counter()` are free).
    eng::DisplayObject* item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    // Runs before every getSprite (the play field ends a clearing still running there).
    void setBeforeTake(std::function<void()> fn) { beforeTake_ = std::move(fn); }
    // The last error text ("" when the last call went well).
    const std::string& lastError() const { return lastError_; }

private:
    int indexOf(const eng::DisplayObject* s) const;
    std::vector<std::unique_ptr<eng::DisplayObject>> owned_;
    std::vector<eng::DisplayObject*> items_;
    std::vector<bool> free_;  // by index in owned_
    int counter_ = 0;
    std::string lastError_;
    std::function<void()> beforeTake_;
};

}  // namespace orv
