// The data asset pairing each instrument with the element kind it cleans
// (resource path "InstrumentEarElementTargetsData").
#pragma once
#include <string_view>
#include <vector>
#include "engine/scene/Fields.h"
#include "game/core/GameTypes.h"

namespace ec::game {

// One pairing, looked up in both directions: by element to find the instrument a level needs, and
// by instrument to find what it cleans.
struct InstrumentEarElementTarget {
    // The members carry the names of their types, so the types need the game:: prefix to be found
    // inside the struct.
    game::InstrumentType InstrumentType = game::InstrumentType::None;
    game::EarElementType EarElementType = game::EarElementType::None;
    void Read(Fields& f) {
        f("InstrumentType", InstrumentType);
        f("EarElementType", EarElementType);
    }
};

struct InstrumentEarElementTargetsData {
    static constexpr std::string_view ResourcePath = "InstrumentEarElementTargetsData";
    // Order matters only for duplicates: both lookups in InstrumentsManager take the first match.
    std::vector<InstrumentEarElementTarget> instrumentEarElementTargets;
    const std::vector<InstrumentEarElementTarget>& InstrumentEarElementTargets() const { return instrumentEarElementTargets; }
    void Read(Fields& f) { f("instrumentEarElementTargets", instrumentEarElementTargets); }
};

}  // namespace ec::game
