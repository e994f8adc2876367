/*
 * Checks a flat list of elements and collects a message for each broken rule instead of stopping
 * at the first, so one element can appear several times. Check tests elements one by one for place
 * and kind, then in pairs for distance, then each target against the pimples near its way in. The
 * list comes from Layout here, for a loaded level, or from LevelDocument::Layout, for one being
 * edited. Unlock levels are read from InstrumentsManager's tables, and no state is kept between
 * calls.
 */
#include "game/ear/levels/LevelRules.h"

#include <cmath>
#include <fmt/format.h>
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/core/EnumNames.h"
#include "game/ear/CanalGeometry.h"
#include "game/ear/levels/EarElementController.h"
#include "game/progression/InstrumentsManager.h"

namespace ec::game {
namespace {

// The kinds that need kPulledApart from their own kind; other pairs need only kMinApart.
bool Pulled(EarElementType k) { return k == EarElementType::Wax || k == EarElementType::Hair; }

std::string KindName(EarElementType k) { return std::string(NameOf(k)); }

void CheckPlace(const LevelElement& e, std::vector<RuleBreak>& out) {
    // Dropping z leaves the distance from the canal's axis. A point at (0.35, 0.35) is 0.495 away
    // and passes, being within 0.01 of 0.5.
    const float fromAxis = glm::length(glm::vec2(e.position));
    if (std::abs(fromAxis - LevelRules::kWallRadius) > LevelRules::kWallTolerance)
        out.push_back({e.name, fmt::format("off the wall: {:.2f} from the axis (elements sit {:.1f} from it)", fromAxis,
                                           LevelRules::kWallRadius)});
    const float depth = e.position.z;
    if (depth < LevelRules::kMinDepth)
        out.push_back({e.name, fmt::format("too shallow: depth {:.2f} (keep {:.1f} to {:.1f}: shallower, the instrument "
                                           "touches it as it comes in)",
                                           depth, LevelRules::kMinDepth, LevelRules::kMaxDepth)});
    if (depth > LevelRules::kMaxDepth)
        out.push_back({e.name, fmt::format("out of reach: depth {:.2f} (the instruments reach {:.1f})", depth,
                                           LevelRules::kMaxDepth)});
    // Up must point at the axis: the hit effects and the pulls go along it.
    if (fromAxis > 1e-4f) {
        // A point on the axis has no inward direction and would divide by zero, hence the guard
        // above. At (0, 0.5, z) inward is (0, -1, 0).
        const glm::vec3 inward = -glm::vec3(e.position.x, e.position.y, 0.0f) / fromAxis;
        // Rounding can push the dot product just past 1, where acos gives NaN; NaN compares false
        // with the tolerance and would hide a break. The angle is taken in 3D, so a lean along the
        // canal counts as well as a wrong z rotation.
        const float off = glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(e.up), inward), -1.0f, 1.0f)));
        if (off > LevelRules::kFacingTolerance)
            out.push_back({e.name, fmt::format("faces {:.0f}° away from the axis (rotation z should be its angle + 180, "
                                               "here {:.0f})",
                                               off, LevelRules::AngleOf(e.position) + 180.0f)});
    }
}

void CheckKind(int level, const LevelElement& e, std::vector<RuleBreak>& out) {
    const int first = LevelRules::FirstLevelOf(e.kind);
    // Zero means that no instrument cleans the kind. It has to be caught before the comparison
    // below, which a 0 would pass in any level from 1 up.
    if (first == 0) {
        out.push_back({e.name, fmt::format("kind {}: no instrument cleans it, the level could never end", KindName(e.kind))});
        return;
    }
    // The announcing level itself is allowed: a kind with first level 3 breaks the rule in level 2
    // and passes in level 3.
    if (level < first) {
        const auto instrument = InstrumentsManager::GetInstrumentTypeByElement(e.kind);
        out.push_back({e.name, fmt::format("a {} in level {}: the Room announces the {} only before level {}",
                                           KindName(e.kind), level, NameOf(instrument), first)});
    }
}

}  // namespace

float LevelRules::AngleOf(const glm::vec3& p) { return ToCanal(p).angle; }

LevelRules::Reach LevelRules::ReachOf(EarElementType kind) {
    switch (kind) {
        case EarElementType::Debris: return {21.0f, 0.17f};
        case EarElementType::Wax:
        case EarElementType::Pimple: return {23.0f, 0.19f};
        case EarElementType::Hair: return {20.0f, 0.16f};
        case EarElementType::None: break;
    }
    return {};
}

int LevelRules::FirstLevelOf(EarElementType kind) {
    const auto instrument = InstrumentsManager::GetInstrumentTypeByElement(kind);
    if (instrument == game::InstrumentType::None) return 0;
    // The two tables run in parallel: entry i of the second is the unlock level of the instrument
    // at entry i of the first, so they must keep the same order and length.
    for (std::size_t i = 0; i < InstrumentsManager::openInstrumentsOrder.size(); ++i)
        if (InstrumentsManager::openInstrumentsOrder[i] == instrument) return InstrumentsManager::newInstrumentLevelIndex[i];
    return 1;  // open from the start
}

std::vector<RuleBreak> LevelRules::Check(int level, const std::vector<LevelElement>& elements) {
    std::vector<RuleBreak> out;
    // The loops below then have nothing to visit, so this is the only message for an empty level.
    if (elements.empty()) out.push_back({"", "the level has no element: it would end the moment it starts"});
    for (const LevelElement& e : elements) {
        CheckPlace(e, out);
        CheckKind(level, e, out);
    }
    // Starting k after i visits each pair once and never compares an element with itself. The
    // break is filed under the later element and names the earlier one in its text.
    for (std::size_t i = 0; i < elements.size(); ++i)
        for (std::size_t k = i + 1; k < elements.size(); ++k) {
            const LevelElement &a = elements[i], &b = elements[k];
            const float apart = glm::distance(a.position, b.position);
            // A pair gets one message at most, the overlap first. Two wax 0.3 apart clear 0.2 but
            // not 0.45 and break the second rule; a wax and a hair at that distance pass.
            if (apart < kMinApart)
                out.push_back({b.name, fmt::format("overlaps {} ({:.2f} apart, keep {:.2f})", a.name, apart, kMinApart)});
            else if (a.kind == b.kind && Pulled(a.kind) && apart < kPulledApart)
                out.push_back({b.name, fmt::format("one tip can touch it and {} at once ({:.2f} apart, keep {:.2f}): the "
                                                   "second would never be pulled",
                                                   a.name, apart, kPulledApart)});
        }
    // The straight way in along a target's angle, and back out after a pull.
    for (const LevelElement& t : elements) {
        // Pimples are only obstacles here, not targets.
        if (t.kind == EarElementType::Pimple || t.kind == EarElementType::None) continue;
        const float angle = AngleOf(t.position);
        for (const LevelElement& p : elements) {
            if (p.kind != EarElementType::Pimple) continue;
            const float off = std::abs(TurnBetween(angle, AngleOf(p.position)));
            // Both limits are strict. For a wax at depth 1.0, a pimple 20 degrees off blocks at
            // depth 1.1, being less than 1.2, and does not at 1.3; one exactly 30 degrees off
            // never blocks. Any shallower pimple within the angle blocks too. The break is filed
            // under the target.
            if (off < kWayInAngle && p.position.z < t.position.z + kWayInDepth)
                out.push_back({t.name, fmt::format("{} blocks the way in ({:.0f}° off at depth {:.2f}; keep it {:.0f}° "
                                                   "away or {:.1f} deeper than {:.2f})",
                                                   p.name, off, p.position.z, kWayInAngle, kWayInDepth, t.position.z)});
        }
    }
    return out;
}

// The level object's own active state is not tested, so a level that is currently hidden can be
// measured.
std::vector<LevelElement> LevelRules::Layout(const GameObject& level) {
    std::vector<LevelElement> out;
    // Depth first, in hierarchy order: the order the file lists them.
    std::vector<const Transform*> stack;
    // Pushed in reverse because the stack gives back the last one first: with children A and B, A
    // and everything under it come out before B.
    for (auto it = level.GetTransform().Children().rbegin(); it != level.GetTransform().Children().rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& o = t->GetGameObject();
        // Leaves before the children are pushed, so everything under an inactive object is skipped
        // too, even objects active themselves.
        if (!o.ActiveSelf()) continue;  // an inactive element is neither counted nor grown
        if (const auto* e = o.GetComponent<EarElementController>())
            out.push_back({o.Name(), e->ElementType(), t->Position(), t->Up()});
        // Runs for elements as well, so an element nested under another is also listed.
        for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
    }
    return out;
}

}  // namespace ec::game
