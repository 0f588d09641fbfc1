#pragma once
// A callable for tween completions, updates, delayed calls and listeners. Like std::function,
// but callables of up to kInline bytes (a lambda holding a weak reference and a member pointer,
// or a whole std::function) are kept inside it, so making a tween or adding a listener with one
// allocates nothing. Larger ones live on the heap. An empty std::function or a null function
// pointer gives an empty callback. A moved-from one is empty. Callback takes no arguments;
// BasicCallback<Args...> takes those.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class... Args>
class BasicCallback {
public:
    static constexpr std::size_t kInline = 48;

    BasicCallback() noexcept = default;
    BasicCallback(std::nullptr_t) noexcept {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, BasicCallback> && std::is_invocable_v<D&, Args...>>>
    BasicCallback(F&& f) {  // NOLINT: converts like std::function
        if constexpr (std::is_pointer_v<D> || std::is_same_v<D, std::function<void(Args...)>>) {
            if (!f) return;
        }
        if constexpr (fitsInline<D>()) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
        } else {
            *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
        }
        ops_ = &opsFor<D>;
    }

    BasicCallback(const BasicCallback& o) : ops_(o.ops_) {
        if (ops_) ops_->copy(buf_, o.buf_);
    }
    BasicCallback(BasicCallback&& o) noexcept : ops_(o.ops_) {
        if (ops_) ops_->move(buf_, o.buf_);
        o.ops_ = nullptr;
    }
    BasicCallback& operator=(const BasicCallback& o) {
        if (this != &o) {
            BasicCallback copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    BasicCallback& operator=(BasicCallback&& o) noexcept {
        if (this != &o) {
            reset();
            if (o.ops_) o.ops_->move(buf_, o.buf_);
            ops_ = o.ops_;
            o.ops_ = nullptr;
        }
        return *this;
    }
    BasicCallback& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~BasicCallback() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // Calling an empty one throws std::bad_function_call, as std::function does.
    void operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        ops_->call(buf_, std::forward<Args>(args)...);
    }

private:
    struct Ops {
        void (*call)(void*, Args...);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
        void (*destroy)(void*) noexcept;
    };

    template <class D>
    static constexpr bool fitsInline() {
        return sizeof(D) <= kInline && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <class D>
    static D& target(void* p) {
        if constexpr (fitsInline<D>()) return *std::launder(static_cast<D*>(p));
        else return **static_cast<D**>(p);
    }

    template <class D>
    static constexpr Ops opsFor{
        [](void* p, Args... args) { std::invoke(target<D>(p), std::forward<Args>(args)...); },
        [](void* to, const void* from) {
            const D& src = target<D>(const_cast<void*>(from));
            if constexpr (fitsInline<D>()) ::new (to) D(src);
            else *static_cast<D**>(to) = new D(src);
        },
        [](void* to, void* from) noexcept {
            if constexpr (fitsInline<D>()) {
                D& src = target<D>(from);
                ::new (to) D(std::move(src));
                src.~D();
            } else {
                *static_cast<D**>(to) = *static_cast<D**>(from);
            }
        },
        [](void* p) noexcept {
            if constexpr (fitsInline<D>()) target<D>(p).~D();
            else delete *static_cast<D**>(p);
        },
    };

    void reset() noexcept {
        if (ops_) {
            const Ops* ops = ops_;
            ops_ = nullptr;
            ops->destroy(buf_);
        }
    }

    alignas(std::max_align_t) mutable unsigned char buf_[kInline];
    const Ops* ops_ = nullptr;
};

using Callback = BasicCallback<>;

}  // namespace eng
