// A callable with identity: two Callables compare equal when they call the same
// operation on the same object, so that a component can unregister exactly the
// handler it registered. Calls go through a plain function pointer: no heap
// allocation for member functions and free functions.
//
//   auto c = Callable<void(int)>::Bind<&Foo::OnValue>(this);
//   auto f = Callable<void(int)>::From<&FreeFunction>();
//   auto l = Callable<void(int)>::Lambda(key, [..](int){..});  // key gives identity
#pragma once
#include <functional>
#include <memory>
#include <utility>

namespace ec {

template <class Sig> class Callable;

template <class R, class... Args> class Callable<R(Args...)> {
public:
    using Thunk = R (*)(void* object, const std::shared_ptr<void>& state, Args... args);

    Callable() = default;

    template <auto Method, class C> static Callable Bind(C* object) {
        Callable c;
        c.object_ = const_cast<void*>(static_cast<const void*>(object));
        c.thunk_ = [](void* o, const std::shared_ptr<void>&, Args... a) -> R {
            return (static_cast<C*>(o)->*Method)(std::forward<Args>(a)...);
        };
        return c;
    }

    template <auto Function> static Callable From() {
        Callable c;
        c.thunk_ = [](void*, const std::shared_ptr<void>&, Args... a) -> R { return Function(std::forward<Args>(a)...); };
        return c;
    }

    // A closure whose identity is `key` (any pointer); the closure is kept in a
    // shared state, so copies share it. Allocates once, when made.
    template <class F> static Callable Lambda(const void* key, F&& f) {
        Callable c;
        c.object_ = const_cast<void*>(key);
        c.state_ = std::make_shared<std::function<R(Args...)>>(std::forward<F>(f));
        c.thunk_ = [](void*, const std::shared_ptr<void>& s, Args... a) -> R {
            return (*static_cast<std::function<R(Args...)>*>(s.get()))(std::forward<Args>(a)...);
        };
        return c;
    }

    R operator()(Args... args) const { return thunk_(object_, state_, std::forward<Args>(args)...); }
    explicit operator bool() const { return thunk_ != nullptr; }

    friend bool operator==(const Callable& a, const Callable& b) {
        return a.object_ == b.object_ && a.thunk_ == b.thunk_;
    }

private:
    void* object_ = nullptr;
    Thunk thunk_ = nullptr;
    std::shared_ptr<void> state_;
};

}  // namespace ec
