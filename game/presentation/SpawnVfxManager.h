// The Ear scene's effect spawner. Gameplay never makes an effect itself: it
// publishes SpawnVfxEvent, and this component takes an idle copy of the
// matching template from the object pool, puts it at the requested position
// while it is still off, then switches it on (which starts its particles and
// lets components that orient themselves on enable see the new position).
// The request's rotation is not applied: effects that need an orientation set
// it themselves when enabled (PimpleExplosionDrawRotation).
//
//   {"type": "SpawnVfxManager", "vfxTypesList": ["Effects/Pimple Hit", "Effects/Pimple Explosion"]}
//
// Each entry is the resource path of an effect template whose root carries a
// VfxTypeController; the template is the pool's key for its kind, the same
// one the pool settings name (so copies made in advance are the ones used).
// The list refers to the templates, it owns nothing. The first entry of a
// kind wins; a kind with no entry is ignored. An entry that names no template,
// or one without a VfxTypeController on its root, stops the load.
//
// Not here: handing copies back (each copy switches itself off at the end of
// its playback), the effects' looks.
#pragma once
#include <memory>
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/core/events/EarEvents.h"

namespace ec::game {

class SpawnVfxManager : public Component {
    EC_COMPONENT(SpawnVfxManager)
public:
    struct Entry {
        std::shared_ptr<const ObjectTemplate> vfxTemplate;
        VfxType vfxType = VfxType::None;  // its VfxTypeController's kind
    };
    std::vector<Entry> vfxTypesList;  // authored, as template paths

    void SpawnVfx(SpawnVfxEvent data);

    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;

private:
    void InitData();
    bool listening = false;
};

}  // namespace ec::game
