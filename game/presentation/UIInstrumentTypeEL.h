// The Ear screen's instrument icon. Hidden from creation (scale 0, done mark
// at scale 0, background in `noActiveBgColor`); Open pops it in to its
// authored scale; SelectInstrument highlights it while its instrument is in
// use (background `activeBgColor`, scale `selectedInstrumentScale`);
// InstrumentDone shrinks it back and pops in its done mark (the background
// keeps the active colour).
//
//   {"type": "UIInstrumentTypeEL", "instrumentType": "Brush",
//    "isDoneIcon": "Brush Icon/Done", "bgImage": "Brush Icon/Background",
//    "activeBgColor": [1, 0.8, 0.3, 1], "noActiveBgColor": [1, 1, 1, 0.55]}
//
// Not here: which icons a level shows and when (EarLocationScreen).
#pragma once
#include <glm/glm.hpp>
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/presentation/UIInstrumentType.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class UIInstrumentTypeEL : public UIInstrumentType {
    EC_COMPONENT(UIInstrumentTypeEL)
public:
    static constexpr float kAnimDuration = 0.5f;
    static constexpr float kSelectDelay = 0.5f;
    static constexpr float kDoneDelay = 0.2f;

    void Read(Fields& f) override;
    void Awake() override { InitData(); }

    void Open(float delay);
    void SelectInstrument();
    void InstrumentDone();

    float InitScale() const { return initScale; }
    float SelectedInstrumentScale() const { return selectedInstrumentScale; }
    glm::vec4 ActiveBgColor() const { return activeBgColor; }
    glm::vec4 NoActiveBgColor() const { return noActiveBgColor; }
    GameObject* IsDoneIcon() const { return isDoneIcon.Get(); }
    Image* BgImage() const { return bgImage.Get(); }

private:
    void InitData();

    Ref<GameObject> isDoneIcon;
    Ref<Image> bgImage;
    glm::vec4 activeBgColor{1.0f, 0.8f, 0.3f, 1.0f};
    glm::vec4 noActiveBgColor{1.0f, 1.0f, 1.0f, 0.55f};
    float selectedInstrumentScale = 1.3f;
    float initScale = 1.0f;
};

}  // namespace ec::game
