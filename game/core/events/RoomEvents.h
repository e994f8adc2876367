// Event records of the Room location: the room camera, the patient's walk and
// the room screen's elements. All are signals without fields (listened to
// without parameter).
#pragma once
#include <string_view>
#include "framework/core/events/EventRecord.h"

namespace ec::game {

// The room camera's opening animation has finished.
struct CameraStartAnimationDoneEvent {
    static constexpr std::string_view Name = "CameraStartAnimationDoneEvent";
    template <class V> void VisitFields(V&&) const {}
};

// The patient sits in the chair (or the last level failed): swing to the ear.
struct FocusOnEarEvent {
    static constexpr std::string_view Name = "FocusOnEarEvent";
    template <class V> void VisitFields(V&&) const {}
};

// The room screen's elements (play button, level info) may open.
struct OpenRoomScreenElementsEvent {
    static constexpr std::string_view Name = "OpenRoomScreenElementsEvent";
    template <class V> void VisitFields(V&&) const {}
};

// The happy patient is leaving: prepare the next one of the rotation.
struct PrepareNexCharacterEvent {
    static constexpr std::string_view Name = "PrepareNexCharacterEvent";
    template <class V> void VisitFields(V&&) const {}
};

// Play after a completed level: the next patient walks in.
struct SpawnCharacterEvent {
    static constexpr std::string_view Name = "SpawnCharacterEvent";
    template <class V> void VisitFields(V&&) const {}
};

}  // namespace ec::game
