// The base of every screen panel of a scene. A panel carries the ScreenType it
// belongs to; its UIManager shows and hides it. A concrete screen overrides
// the virtual steps: InitData and ResetData run once at creation (in that
// order), ActivateScreen each time the panel's object becomes active (the
// first time included), DeactivateScreen hides it. A subclass that reads
// fields of its own calls ScreenPanel::Read first.
// The plain ScreenPanel is registered too: a scene can hold a panel without
// behaviour of its own (a placeholder until its screen exists).
#pragma once
#include "engine/scene/Component.h"
#include "framework/core/SharedTypes.h"

namespace ec::fw {

class ScreenPanel : public Component {
    EC_COMPONENT(ScreenPanel)
public:
    ScreenType GetScreenType() const { return screenType; }
    virtual void DeactivateScreen();

    void Read(Fields& f) override;
    void Awake() final;
    void OnEnable() final;

protected:
    virtual void InitData() {}
    virtual void ResetData() {}
    virtual void ActivateScreen() {}

    ScreenType screenType = ScreenType::None;
};

}  // namespace ec::fw
