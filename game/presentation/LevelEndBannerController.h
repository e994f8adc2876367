// The level's end, told on screen: on EarLevelDoneEvent the win banner pops
// in ("Clean!"), its stars pop one after another and the confetti bursts; on
// EarLevelFailedEvent the fail banner pops in and wobbles. Both play in the
// time the game already waits before its covering fade, which then hides
// them; nothing here waits, blocks a touch or changes the flow.
//
//   {"type": "LevelEndBannerController",
//    "winBanner": "Ear Location Screen/Win Banner", "failBanner": "Ear Location Screen/Fail Banner",
//    "stars": ["Ear Location Screen/Win Banner/Star 1"], "confetti": "Ear Location Screen/Win Banner/Confetti",
//    "rays": "Ear Location Screen/Win Banner/Rays", "raySpinSeconds": 12,
//    "showDelay": 0.35, "popDuration": 0.5, "popOvershoot": 1.8,
//    "starDelay": 0.35, "starStep": 0.15, "starPopDuration": 0.35,
//    "wobbleDelay": 0.25, "wobbleDegrees": 6, "wobbleDuration": 0.12, "wobbleLoops": 6}
#pragma once
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/presentation/ConfettiBurst.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class LevelEndBannerController : public Component {
    EC_COMPONENT(LevelEndBannerController)
public:
    void Read(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    void ShowWin();
    void ShowFail();

    GameObject* WinBanner() const { return winBanner.Get(); }
    GameObject* FailBanner() const { return failBanner.Get(); }

private:
    void Pop(GameObject& banner);

    Ref<GameObject> winBanner;
    Ref<GameObject> failBanner;
    std::vector<Ref<GameObject>> stars;
    Ref<ConfettiBurst> confetti;
    Ref<GameObject> rays;
    float raySpinSeconds = 12.0f;  // one turn of the rays behind the win banner; 0 keeps them still
    float showDelay = 0.35f;
    float popDuration = 0.5f;
    float popOvershoot = 1.8f;
    float starDelay = 0.35f;
    float starStep = 0.15f;
    float starPopDuration = 0.35f;
    float wobbleDelay = 0.25f;  // after the pop starts
    float wobbleDegrees = 6.0f;
    float wobbleDuration = 0.12f;
    int wobbleLoops = 6;
};

}  // namespace ec::game
