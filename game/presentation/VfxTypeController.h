// The tag of one effect template (and so of every pooled copy made from it):
// which kind of effect it is, and its particle system, which it starts,
// children included, each time the copy is switched on. The copy switches
// itself off when its playback ends (the particle system's stop action), which
// is what hands it back to the pool.
//
//   {"type": "VfxTypeController", "vfx": "Pimple Hit", "vfxType": "PimpleHit"}
//
// Not here: placing the copy (SpawnVfxManager), the effect's look (the
// template's ParticleSystem fields).
#pragma once
#include <optional>
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace ec::game {

class VfxTypeController : public Component {
    EC_COMPONENT(VfxTypeController)
public:
    Ref<ParticleSystem> vfx;                     // authored
    game::VfxType vfxType = game::VfxType::None;  // authored

    game::VfxType VfxType() const { return vfxType; }

    // The kind authored on a template's root VfxTypeController, read from the
    // template's data (no copy is made); nullopt when the root has none.
    static std::optional<game::VfxType> KindOf(const ObjectTemplate& tmpl);

    void Read(Fields& f) override;
    void OnEnable() override;
};

}  // namespace ec::game
