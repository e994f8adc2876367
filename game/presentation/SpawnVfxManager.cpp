/*
 * Read turns the authored paths into pairs of template and kind, Awake subscribes, and each
 * SpawnVfxEvent is then served by a linear search of those pairs. Kinds are worked out once at
 * load, so a spawn only compares enum values before it asks the pool for a copy.
 */
#include "game/presentation/SpawnVfxManager.h"

#include <string>
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "framework/core/PubSubManager.h"
#include "framework/pooling/PoolingManager.h"
#include "game/presentation/VfxTypeController.h"

namespace ec::game {
namespace {
using SpawnAction = fw::ParameterizedAction<SpawnVfxEvent>;
}  // namespace

EC_REGISTER_COMPONENT(SpawnVfxManager);

void SpawnVfxManager::Read(Fields& f) {
    std::vector<std::string> paths;
    f("vfxTypesList", paths);
    // Cleared so that a second read replaces the list instead of adding to it.
    vfxTypesList.clear();
    for (const std::string& path : paths) {
        auto tmpl = Resources::LoadTemplate(path);
        if (!tmpl) f.Fail("vfxTypesList", "names a template that could not be read: '" + path + "'");
        auto kind = VfxTypeController::KindOf(*tmpl);
        if (!kind) f.Fail("vfxTypesList", "names '" + path + "', whose root has no VfxTypeController");
        // The kind has to be read before this move, which leaves tmpl empty.
        vfxTypesList.push_back({std::move(tmpl), *kind});
    }
}

void SpawnVfxManager::InitData() {
    fw::PubSubManager::RegisterListener<game::SpawnVfxEvent>(SpawnAction::Bind<&SpawnVfxManager::SpawnVfx>(this));
    listening = true;
}

void SpawnVfxManager::OnDestroy() {
    // Without a prior Awake nothing was registered, so there is nothing to remove; the flag also
    // makes a repeated call do nothing.
    if (!listening) return;
    fw::PubSubManager::UnregisterListener<game::SpawnVfxEvent>(SpawnAction::Bind<&SpawnVfxManager::SpawnVfx>(this));
    listening = false;
}

void SpawnVfxManager::SpawnVfx(game::SpawnVfxEvent data) {
    for (const Entry& entry : vfxTypesList) {
        if (entry.vfxType != data.VfxType) continue;
        GameObject& copy = fw::PoolingManager::GetPooledObject(*entry.vfxTemplate);
        // Placed while still off, so what runs on activation sees the new position.
        copy.GetTransform().SetPosition(data.SpawnPosition);
        copy.SetActive(true);
        return;
    }
}

}  // namespace ec::game
