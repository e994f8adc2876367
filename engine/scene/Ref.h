// A non-owning reference to an object or component that turns null once its
// target is destroyed (the world removes destroyed objects at the end of a
// frame). Costs one pointer and one weak count; Get() is an expiry check.
#pragma once
#include <memory>

namespace ec {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr, std::weak_ptr<void> alive) : ptr_(ptr), alive_(std::move(alive)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), alive_(other.alive_) {}

    T* Get() const { return (ptr_ && !alive_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    template <class U> friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<void> alive_;
};

// A Ref to anything that offers AliveToken() (objects and components); null stays null.
template <class T> Ref<T> RefTo(T* p) { return p ? Ref<T>(p, p->AliveToken()) : Ref<T>(); }

}  // namespace ec
