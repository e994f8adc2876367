/*
 * Draws the tip, the level's elements and a guiding path on a flat map of the canal. Awake makes a
 * fixed set of hidden markers; nothing is created later, so a frame only moves, tints, shows and
 * hides them. Update measures the panel into `room`, which the later steps read, then ShowElements
 * places the elements and picks the one nearest the tip. That pick goes to ShowPath, so the
 * elements have to be done before the path.
 */
#include "game/presentation/CanalMap.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ear/levels/EarElementController.h"
#include "game/presentation/EarElementLook.h"
#include "game/presentation/TipContactMark.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(CanalMap);

namespace {
constexpr float kTwoPi = 6.2831853f;

// Calls SetActive only on a real change, so it can run for a marker each frame, and a null object
// is ignored.
void Show(GameObject* o, bool on) {
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}
}  // namespace

void CanalMap::KindColor::Read(Fields& f) {
    f("elementType", elementType);
    f("color", color);
}

void CanalMap::Read(Fields& f) {
    f("depthMax", depthMax);
    f("inset", inset);
    f("markerSize", markerSize);
    f("tipSize", tipSize);
    f("dimAlpha", dimAlpha);
    f("touchDistance", touchDistance);
    f("beamSpot", beamSpot);
    f("freeColor", freeColor);
    f("inReachColor", inReachColor);
    f("touchingColor", touchingColor);
    f("dangerColor", dangerColor);
    f("ghostPathUpToLevel", ghostPathUpToLevel);
    f("pathDots", pathDots);
    f("kindColors", kindColors);
    // MapPoint and the reach outline divide by depthMax. Written as a negated test, the check also
    // rejects NaN, which `depthMax <= 0` would let through.
    if (!(depthMax > 0.0f)) f.Fail("depthMax", "should be above 0");
    // Zero is allowed and gives a map with no path. A negative count would turn into a huge size
    // in Awake's reserve.
    if (pathDots < 0 || pathDots > 32) f.Fail("pathDots", "should be from 0 to 32");
}

// The marker is a child of the map's own object and starts hidden. It is no raycast target, so it
// does not take touches meant for the UI beneath it.
CanalMap::Marker CanalMap::MakeMarker(const char* name, const char* sprite, glm::vec2 size) {
    GameObject& o = GameObject::Create(name, &GetTransform());
    Image& image = o.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    RectTransform& rect = RectTransform::Of(o);
    rect.SetSizeDelta(size);
    o.SetActive(false);
    return {&o, &image, &rect};
}


void CanalMap::Awake() {
    // Drawn in the order made: the path under the elements, the tip on top.
    path.reserve(static_cast<std::size_t>(pathDots));
    for (int i = 0; i < pathDots; ++i) path.push_back(MakeMarker("Map Path", "circle", glm::vec2(markerSize * 0.32f)));
    for (Marker& m : markers) m = MakeMarker("Map Element", "circle", glm::vec2(markerSize));
    // 6 units wider than the tip and centred on the same point, so a rim of 3 shows all round: 46
    // against 40 by default.
    tipOutline = MakeMarker("Map Tip Outline", "circle", glm::vec2(tipSize + 6.0f));
    tip = MakeMarker("Map Tip", "circle", glm::vec2(tipSize));
    reachOutline = MakeMarker("Map Reach", "ring:0.16", glm::vec2(tipSize));
}

glm::vec2 CanalMap::Size() const {
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->RectSize() : glm::vec2(0.0f);
}

// Measures the panel on each call, for callers outside Update; the frame's own work passes the
// stored `room` instead. The floor at zero keeps a panel smaller than its insets from mirroring
// the map.
glm::vec2 CanalMap::MapPoint(CanalPoint c) const { return MapPoint(c, glm::max(Size() - 2.0f * inset, glm::vec2(0.0f))); }

// The result is relative to the panel's centre. With a room of 252 by 400 and depthMax 2.8, angle
// 90 and depth 0.7 give x = 63 and y = (0.25 - 0.5) x 400 = -100. Depths outside 0..depthMax stick
// to the bottom or top edge.
glm::vec2 CanalMap::MapPoint(CanalPoint c, glm::vec2 room) const {
    const float depth = std::clamp(c.depth / depthMax, 0.0f, 1.0f);
    return {WrapDegrees(c.angle) / 360.0f * room.x, (depth - 0.5f) * room.y};
}

bool CanalMap::TipShown() const { return tip.object && tip.object->ActiveSelf(); }

// The first entry for a kind wins; a kind that is not listed is drawn white.
glm::vec4 CanalMap::ColorOf(game::EarElementType kind) const {
    for (const KindColor& k : kindColors)
        if (k.elementType == kind) return k.color;
    return glm::vec4(1.0f);
}

void CanalMap::Update() {
    // The panel's size once a frame: finding it walks the UI's layout.
    room = glm::max(Size() - 2.0f * inset, glm::vec2(0.0f));
    const InstrumentAim aim = AimNow(margins);
    const game::EarElementType turnKind = EarLevelManager::CurrentEarElementTypeForInstr();
    const EarElementController* nearest = nullptr;
    ShowElements(turnKind, aim, nearest);

    const bool tipShown = aim.shown;
    Show(tip.object, tipShown);
    Show(tipOutline.object, tipShown);
    Show(reachOutline.object, tipShown);
    if (tipShown) {
        const glm::vec2 at = MapPoint(aim.at, room);
        for (Marker* m : {&tip, &tipOutline, &reachOutline}) m->rect->SetAnchoredPosition(at);
        // The outline is where the tip touches: its reach in angle and depth.
        // The laser touches where its spot is: about a pimple's size.
        const float reachDistance = aim.laser ? beamSpot : touchDistance;
        // Arc length over radius gives the angle, so the outline widens as the tip nears the axis.
        // A reach of 0.18 at radius 0.5 is 0.36 rad, about 20.6 degrees to either side, or 11.5%
        // of the map's width in all. The 0.05 floor avoids dividing by zero on the axis.
        const float arc = glm::degrees(reachDistance / std::max(0.05f, glm::length(glm::vec2(aim.point))));
        reachOutline.rect->SetSizeDelta({2.0f * arc / 360.0f * room.x, 2.0f * reachDistance / depthMax * room.y});
        const TipContact contact = ContactNow(shown);
        // Any contact other than the three tested below keeps the free colour.
        glm::vec4 ring = freeColor;
        if (contact == TipContact::InReach) ring = inReachColor;
        if (contact == TipContact::Touching) ring = touchingColor;
        if (contact == TipContact::Danger) ring = dangerColor;
        if (!aim.steerable) ring.a *= 0.45f;
        reachOutline.image->SetColor(ring);
        tip.image->SetColor(aim.laser ? glm::vec4(1.0f, 0.35f, 0.3f, 1.0f) : glm::vec4(1.0f));
        tipOutline.image->SetColor(glm::vec4(0.1f, 0.06f, 0.12f, aim.steerable ? 0.9f : 0.45f));
    }
    ShowPath(aim, nearest);
}

void CanalMap::ShowElements(game::EarElementType turnKind, const InstrumentAim& aim, const EarElementController*& nearest) {
    const float wave = 0.5f + 0.5f * std::sin(kTwoPi * 2.5f * static_cast<float>(Time::GameTime()));
    const float flash = 0.5f + 0.5f * std::sin(kTwoPi * 5.0f * static_cast<float>(Time::GameTime()));
    float nearestDistance = 1e9f;
    int n = 0;
    for (const auto& ref : shown.Get()) {
        const EarElementController* e = ref.Get();
        if (!e || !OnWall(*e) || n >= kMaxMarkers) continue;
        // Markers are handed out afresh in list order and belong to no element, so position,
        // colour and size must all be set again here. The test on n above keeps the index inside
        // the array.
        Marker& m = markers[static_cast<std::size_t>(n++)];
        const game::EarElementType kind = e->ElementType();
        const CanalPoint at = ToCanal(e->GetTransform().Position());
        m.rect->SetAnchoredPosition(MapPoint(at, room));
        const EarElementLook* look = e->GetGameObject().GetComponent<EarElementLook>();
        const ElementReach reach = look ? ReachNow(*e, look->reach.margins) : ElementReach::None;
        glm::vec4 color = ColorOf(kind);
        float size = markerSize;
        if (kind == turnKind) {
            if (reach == ElementReach::Touching) size *= 1.35f;
            else if (reach == ElementReach::InReach) size *= 1.1f + 0.2f * wave;
            if (aim.shown) {
                // Turn and depth are put on one scale by counting a full turn as 3 units of depth:
                // 90 degrees away weighs as much as 0.75 deeper.
                const float d = glm::length(glm::vec2(TurnBetween(aim.at.angle, at.angle) / 360.0f * 3.0f, at.depth - aim.at.depth));
                if (d < nearestDistance) nearestDistance = d, nearest = e;
            }
        } else if (kind == game::EarElementType::Pimple) {
            // What to keep away from: never dimmed, flashing while the tip comes close.
            const float danger = look ? PimpleDanger(*e, look->pimple.dangerMargin) : 0.0f;
            // From 0.9 of the marker size at rest up to 1.3 at danger 1 on the flash's peak: 27 to
            // 39 units for a marker of 30.
            size *= 0.9f + 0.4f * danger * flash;
            color = glm::mix(color, glm::vec4(1.0f), 0.5f * danger * flash);
        } else {
            color.a *= dimAlpha;
            size *= 0.8f;
        }
        m.image->SetColor(color);
        m.rect->SetSizeDelta(glm::vec2(size));
        Show(m.object, true);
    }
    // Hides what the last frame used and this one did not: going from 5 elements to 3 turns off
    // markers 3 and 4. Those from the old count on are hidden already.
    for (int k = n; k < shownMarkers; ++k) Show(markers[static_cast<std::size_t>(k)].object, false);
    shownMarkers = n;
}

void CanalMap::ShowPath(const InstrumentAim& aim, const EarElementController* nearest) {
    const bool on = aim.shown && aim.steerable && nearest && EarLevelManager::UILevelIndex() <= ghostPathUpToLevel;
    if (!on) {
        for (Marker& m : path) Show(m.object, false);
        return;
    }
    const glm::vec2 from = MapPoint(aim.at, room);
    const CanalPoint goal = ToCanal(nearest->GetTransform().Position());
    // Along the shorter turn, even across the map's seam.
    const CanalPoint to{aim.at.angle + TurnBetween(aim.at.angle, goal.angle), goal.depth};
    // MapPoint's formula without the angle wrap, which would undo the step above. The end may lie
    // off the panel; the loop brings such dots back in on the other side.
    const glm::vec2 end{to.angle / 360.0f * room.x, (std::clamp(to.depth / depthMax, 0.0f, 1.0f) - 0.5f) * room.y};
    // When drift falls from 1 back to 0, dot i + 1 stands where dot i just was, so the flow shows
    // no jump between dots.
    const float drift = static_cast<float>(std::fmod(Time::GameTime() * 0.8, 1.0));  // dots flow towards the goal
    const float count = static_cast<float>(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const float t = (static_cast<float>(i) + drift) / (count + 1.0f);
        glm::vec2 p = glm::mix(from, end, t);
        const float half = room.x * 0.5f;
        if (p.x > half) p.x -= room.x;
        if (p.x < -half) p.x += room.x;
        path[i].rect->SetAnchoredPosition(p);
        // Invisible at the tip and strongest halfway, at 0.85 opacity.
        path[i].image->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.85f * std::sin(3.14159f * t)));
        Show(path[i].object, true);
    }
}

}  // namespace ec::game
