/*
 * Keeps a list of pre-placed patients and one saved index into it. Awake builds the list, hides
 * the patients and brings the index into range. After that SpawnCharacter shows the patient at the
 * index, while PrepareNexCharacter moves and saves only the index, so the new value takes effect
 * at the next spawn.
 */
#include "game/presentation/SpawnCharactersManager.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/SaveManager.h"
#include "framework/core/events/FrameworkEvents.h"
#include "game/core/SaveKeys.h"
#include "game/core/events/RoomEvents.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(SpawnCharactersManager);

using fw::NonParameterizedAction;
using fw::PubSubManager;

namespace {
// Registering and unregistering both build their action here, so OnDestroy names the same method
// and object that InitData added.
NonParameterizedAction OnSpawn(SpawnCharactersManager* m) {
    return NonParameterizedAction::Bind<&SpawnCharactersManager::SpawnCharacter>(m);
}
NonParameterizedAction OnPrepareNext(SpawnCharactersManager* m) {
    return NonParameterizedAction::Bind<&SpawnCharactersManager::PrepareNexCharacter>(m);
}
}  // namespace

void SpawnCharactersManager::Read(Fields& f) {
    file = std::string(f.File());
    f("charactersContainer", charactersContainer);
}

void SpawnCharactersManager::InitData() {
    PubSubManager::RegisterListener<game::SpawnCharacterEvent>(OnSpawn(this));
    PubSubManager::RegisterListener<game::PrepareNexCharacterEvent>(OnPrepareNext(this));
    characterIndexToSpawn = fw::SaveManager::Load<int>(game::SaveKeys::CharacterIndexToSpawn, 0);
    charactersList.clear();
    if (GameObject* container = charactersContainer.Get())
        for (CharacterStateController* c : container->GetComponentsInChildren<CharacterStateController>(true))
            charactersList.push_back(RefTo(c));
    for (auto& c : charactersList) c->GetGameObject().SetActive(false);
    const int n = static_cast<int>(charactersList.size());
    // With three patients a saved 7 becomes 1 and -1 becomes 2: adding n before the second modulo
    // lifts a negative remainder. With no patients this is skipped, as the modulo would divide by
    // zero.
    if (n > 0 && (characterIndexToSpawn < 0 || characterIndexToSpawn >= n))
        characterIndexToSpawn = ((characterIndexToSpawn % n) + n) % n;
    // Runs last because SpawnCharacter needs the filled list and the wrapped index, and the hiding
    // loop above would switch the patient off again.
    if (EarLevelManager::BackFromGameLevel()) SpawnCharacter();
}

void SpawnCharactersManager::OnDestroy() {
    PubSubManager::UnregisterListener<game::SpawnCharacterEvent>(OnSpawn(this));
    PubSubManager::UnregisterListener<game::PrepareNexCharacterEvent>(OnPrepareNext(this));
}

void SpawnCharactersManager::SpawnCharacter() {
    if (charactersList.empty()) {
        log::Error("{}: SpawnCharactersManager on '{}': no patient under '{}' to show", file, GetGameObject().Name(),
                   charactersContainer ? charactersContainer->Name() : std::string("(no container)"));
    } else if (CharacterStateController* c = charactersList[static_cast<std::size_t>(characterIndexToSpawn)].Get()) {
        c->GetGameObject().SetActive(true);
        c->ResetData();
    }
    PubSubManager::Publish(fw::LevelStartEvent{EarLevelManager::UILevelIndex()});
}

void SpawnCharactersManager::PrepareNexCharacter() {
    if (charactersList.empty()) return;
    // With three patients, index 2 goes back to 0; the empty check above keeps the divisor from
    // being zero.
    characterIndexToSpawn = (characterIndexToSpawn + 1) % static_cast<int>(charactersList.size());
    fw::SaveManager::Save<int>(game::SaveKeys::CharacterIndexToSpawn, characterIndexToSpawn);
}

}  // namespace ec::game
