// The Room's patient rotation. The patients are pre-placed under
// `charactersContainer` and hidden at creation; one is shown at a time:
// SpawnCharacterEvent (Play after a completed level) shows the patient at
// `characterIndexToSpawn` and reports LevelStartEvent with the level number
// the player sees. When the Room reopens after a level the same patient is
// shown at once (seated). PrepareNexCharacterEvent (the happy patient is
// leaving) moves the index on, wrapping, and saves it as "CITS".
//
//   {"type": "SpawnCharactersManager", "charactersContainer": "Characters"}
//
// A saved index beyond the patients there are (fewer patients than when it
// was saved) is wrapped into range. Without any patient nothing is shown and
// an error names the container; the level start is still reported.
// Not here: the patient's animation (CharacterAnimationsController).
#pragma once
#include <string>
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/presentation/CharacterStateController.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class SpawnCharactersManager : public Component {
    EC_COMPONENT(SpawnCharactersManager)
public:
    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;

    void SpawnCharacter();
    void PrepareNexCharacter();

    int CharacterIndexToSpawn() const { return characterIndexToSpawn; }
    const std::vector<Ref<CharacterStateController>>& CharactersList() const { return charactersList; }

private:
    void InitData();

    Ref<GameObject> charactersContainer;
    std::string file;  // that names the container, for messages
    std::vector<Ref<CharacterStateController>> charactersList;
    int characterIndexToSpawn = 0;
};

}  // namespace ec::game
