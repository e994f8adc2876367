// What makes a type an event record of the bus: a value type that names itself
// and lists its fields for the trace.
//
//   struct ShakeCameraEvent {
//       static constexpr std::string_view Name = "ShakeCameraEvent";
//       float Duration = 0.0f;
//       float Strength = 0.0f;
//       template <class V> void VisitFields(V&& v) const { v("Duration", Duration); v("Strength", Strength); }
//   };
//
// Records are copied to each listener, so keep them small; a record without
// fields is still a topic of its own. This header does not deliver anything.
#pragma once
#include <concepts>
#include <string_view>

namespace ec::fw {

namespace detail {
// Accepts any field; only used to check that VisitFields exists.
struct AnyFieldVisitor {
    template <class F> void operator()(std::string_view, const F&) const {}
};
}  // namespace detail

template <class T>
concept EventRecord = std::copy_constructible<T> && std::default_initializable<T> && requires(const T& e) {
    { T::Name } -> std::convertible_to<std::string_view>;
    e.VisitFields(detail::AnyFieldVisitor{});
};

}  // namespace ec::fw
