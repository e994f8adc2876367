// Event records of the Ear location: camera arrival, instrument turns, element
// focus and collection, pimple hits and the level's end.
// Fields named after their enumeration use the qualified type, so that the
// field name does not change the meaning of the type name inside the record.
#pragma once
#include <functional>
#include <string_view>
#include <glm/vec3.hpp>
#include "framework/core/events/EventRecord.h"
#include "game/core/GameTypes.h"

namespace ec::game {

// The ear camera reached its position for the first time: grow the elements.
struct EarCameraOnPositionEvent {
    static constexpr std::string_view Name = "EarCameraOnPositionEvent";
    template <class V> void VisitFields(V&&) const {}
};

// Withdraw the current instrument and bring in the next one.
struct ActivateNextInstrumentEvent {
    static constexpr std::string_view Name = "ActivateNextInstrumentEvent";
    template <class V> void VisitFields(V&&) const {}
};

// Mark the previous instrument's icon done.
struct UIInstrumentDoneEvent {
    static constexpr std::string_view Name = "UIInstrumentDoneEvent";
    template <class V> void VisitFields(V&&) const {}
};

// The instrument has left: collected elements deactivate.
struct ClearEarElementsCollectedEvent {
    static constexpr std::string_view Name = "ClearEarElementsCollectedEvent";
    template <class V> void VisitFields(V&&) const {}
};

// An instrument starts working on a wax or hair element.
struct EarElementIFocusEvent {
    static constexpr std::string_view Name = "EarElementIFocusEvent";
    game::EarElementType EarElementType = game::EarElementType::None;
    // The element's own operation that sets how far its mesh is deformed.
    std::function<void(float)> OnUpdateSkinMesh;
    template <class V> void VisitFields(V&& v) const {
        v("EarElementType", EarElementType);
        v("OnUpdateSkinMesh", OnUpdateSkinMesh);
    }
};

// A debris, wax or hair element was collected (never published for pimples).
struct EarElementCollectedEvent {
    static constexpr std::string_view Name = "EarElementCollectedEvent";
    game::EarElementType EarElementType = game::EarElementType::None;
    template <class V> void VisitFields(V&& v) const { v("EarElementType", EarElementType); }
};

// Shake the ear camera.
struct ShakeCameraEvent {
    static constexpr std::string_view Name = "ShakeCameraEvent";
    float Duration = 0.0f;  // seconds
    float Strength = 0.0f;
    template <class V> void VisitFields(V&& v) const {
        v("Duration", Duration);
        v("Strength", Strength);
    }
};

// Spawn an effect at a world position.
struct SpawnVfxEvent {
    static constexpr std::string_view Name = "SpawnVfxEvent";
    game::VfxType VfxType = game::VfxType::None;
    glm::vec3 SpawnPosition{0.0f};
    glm::vec3 SpawnRotation{0.0f};  // the pimple's up direction for PimpleHit
    template <class V> void VisitFields(V&& v) const {
        v("VfxType", VfxType);
        v("SpawnPosition", SpawnPosition);
        v("SpawnRotation", SpawnRotation);
    }
};

// Every element of the level was collected.
struct EarLevelDoneEvent {
    static constexpr std::string_view Name = "EarLevelDoneEvent";
    template <class V> void VisitFields(V&&) const {}
};

// A pimple burst: the level failed.
struct EarLevelFailedEvent {
    static constexpr std::string_view Name = "EarLevelFailedEvent";
    template <class V> void VisitFields(V&&) const {}
};

// Part of the vocabulary; nothing publishes or hears it.
struct InstrumentCollectedEvent {
    static constexpr std::string_view Name = "InstrumentCollectedEvent";
    game::InstrumentType InstrumentType = game::InstrumentType::None;
    template <class V> void VisitFields(V&& v) const { v("InstrumentType", InstrumentType); }
};

}  // namespace ec::game
