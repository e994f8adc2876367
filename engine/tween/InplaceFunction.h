// A move-only callable with inline storage, for tween callbacks: a closure of
// up to `Capacity` bytes (a `this` plus a few values, or an ec::Callable) is
// stored in place and never touches the heap. A bigger closure still works but
// is boxed on the heap once, when the function is made.
// Not copyable: a tween owns its callbacks.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace ec {

template <class Sig, std::size_t Capacity = 32> class InplaceFunction;

template <class R, class... Args, std::size_t Capacity> class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, InplaceFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InplaceFunction(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Fn>) {
            if (!f) return;
        }
        if constexpr (FitsInline<Fn>()) {
            ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
            ops_ = &InlineOps<Fn>::ops;
        } else {
            ::new (static_cast<void*>(buffer_)) Fn*(new Fn(std::forward<F>(f)));
            ops_ = &BoxedOps<Fn>::ops;
        }
    }

    InplaceFunction(InplaceFunction&& o) noexcept { MoveFrom(o); }
    InplaceFunction& operator=(InplaceFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    void Reset() {
        if (ops_) {
            ops_->destroy(buffer_);
            ops_ = nullptr;
        }
    }

    explicit operator bool() const { return ops_ != nullptr; }
    // True when the closure lives on the heap (too big for the inline buffer).
    bool IsBoxed() const { return ops_ && ops_->boxed; }

    R operator()(Args... args) const { return ops_->call(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...); }

    template <class Fn> static constexpr bool FitsInline() {
        return sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<Fn>;
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* dst, void* src);  // move-constructs into dst and destroys src
        void (*destroy)(void*);
        bool boxed;
    };
    template <class Fn> struct InlineOps {
        static R Call(void* p, Args&&... a) { return (*static_cast<Fn*>(p))(std::forward<Args>(a)...); }
        static void Move(void* d, void* s) {
            ::new (d) Fn(std::move(*static_cast<Fn*>(s)));
            static_cast<Fn*>(s)->~Fn();
        }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        static constexpr Ops ops{&Call, &Move, &Destroy, false};
    };
    template <class Fn> struct BoxedOps {
        static R Call(void* p, Args&&... a) { return (**static_cast<Fn**>(p))(std::forward<Args>(a)...); }
        static void Move(void* d, void* s) { ::new (d) Fn*(*static_cast<Fn**>(s)); }
        static void Destroy(void* p) { delete *static_cast<Fn**>(p); }
        static constexpr Ops ops{&Call, &Move, &Destroy, true};
    };

    void MoveFrom(InplaceFunction& o) {
        if (o.ops_) {
            o.ops_->move(buffer_, o.buffer_);
            ops_ = o.ops_;
            o.ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace ec
