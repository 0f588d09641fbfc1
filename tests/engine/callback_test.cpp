// The callable that tweens and delayed calls keep their completions in: what it holds is called,
// copied and destroyed exactly as a std::function would, whether it sits inside it or on the heap.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/runtime/Callback.h"

namespace eng {
namespace {

// Counts the live copies of what a callable holds.
struct Held {
    explicit Held(int* live) : live_(live) { ++*live_; }
    Held(const Held& o) noexcept : live_(o.live_) { ++*live_; }
    ~Held() { --*live_; }
    int* live_;
};

// A small callable (kept inside) and one too big for that (kept on the heap), both with a
// call counter of their own and a Held.
struct Small {
    Held held;
    int* last;
    int calls = 0;
    void operator()() { *last = ++calls; }
};
struct Big {
    Held held;
    int* last;
    int calls = 0;
    std::array<char, 2 * Callback::kInline> pad{};
    void operator()() { *last = ++calls; }
};

template <class T>
class CallbackKeeping : public ::testing::Test {};
using Kinds = ::testing::Types<Small, Big>;
TYPED_TEST_SUITE(CallbackKeeping, Kinds);

TYPED_TEST(CallbackKeeping, CopiesAreIndependentMovesLeaveEmptyAndEveryCopyDiesOnce) {
    int live = 0, last = 0;
    {
        Callback a = TypeParam{Held(&live), &last};
        EXPECT_EQ(live, 1);
        a();
        a();
        EXPECT_EQ(last, 2);  // its own state goes on from call to call

        Callback b = a;  // a copy starts from the state copied
        EXPECT_EQ(live, 2);
        b();
        EXPECT_EQ(last, 3);
        a();
        EXPECT_EQ(last, 3);  // a was not touched by b's call

        Callback c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_TRUE(c);
        EXPECT_EQ(live, 2);
        c();
        EXPECT_EQ(last, 4);

        b = c;  // copy-assign over a held one: b's old one dies
        EXPECT_EQ(live, 2);
        c = nullptr;
        EXPECT_EQ(live, 1);
        b();
        EXPECT_EQ(last, 5);  // the copy carries the state it was copied with
    }
    EXPECT_EQ(live, 0);
}

TEST(Callback, EmptySourcesGiveAnEmptyCallback) {
    std::function<void()> none;
    void (*nofn)() = nullptr;
    EXPECT_FALSE(Callback(none));
    EXPECT_FALSE(Callback(nofn));
    EXPECT_FALSE(Callback(nullptr));
    EXPECT_FALSE(Callback());
    EXPECT_THROW(Callback()(), std::bad_function_call);

    int n = 0;
    std::function<void()> some = [&n] { ++n; };
    Callback c(some);
    ASSERT_TRUE(c);
    c();
    EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace eng
