// An on/off switch of a saved setting: its button flips the setting, and the
// "off" icons are shown exactly while the setting is off, in every toggle
// there is, whoever changes it (each toggle follows the setting's change
// notice from its creation on). The sound toggle (SoundToggleController) and
// the vibration toggle (VibrationController) are this component over their
// own setting; a Setting gives:
//
//   static bool IsOn(); static void SetOn(bool);
//   static Multicast<>& OnChange();              // raised on every write
//   static constexpr std::string_view kButtonField, kOffIconsField;  // authored field names
#pragma once
#include <concepts>
#include <string_view>
#include <vector>
#include "engine/core/Multicast.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace ec::game {

template <class S>
concept ToggledSetting = requires(bool on) {
    { S::IsOn() } -> std::same_as<bool>;
    S::SetOn(on);
    { S::OnChange() } -> std::same_as<Multicast<>&>;
    { S::kButtonField } -> std::convertible_to<std::string_view>;
    { S::kOffIconsField } -> std::convertible_to<std::string_view>;
};

template <ToggledSetting Setting>
class SettingToggle : public Component {
public:
    void Read(Fields& f) override {
        f(Setting::kOffIconsField, turnedOffIcons);
        f(Setting::kButtonField, toggleButton);
    }
    void Awake() override { InitData(); }
    void OnDestroy() override {
        Setting::OnChange().Remove(StateChanged());
        if (Button* b = toggleButton.Get()) b->OnClick().Remove(Clicked());
    }

    void HandleStateChange() {
        const bool off = !Setting::IsOn();
        for (auto& icon : turnedOffIcons)
            if (GameObject* o = icon.Get()) o->SetActive(off);
    }
    void OnToggleButtonClick() { Setting::SetOn(!Setting::IsOn()); }

protected:
    virtual void InitData() {
        Setting::OnChange().Add(StateChanged());
        if (Button* b = toggleButton.Get()) b->OnClick().Add(Clicked());
        HandleStateChange();
    }
    Button* ToggleButton() const { return toggleButton.Get(); }

private:
    Callable<void()> StateChanged() { return Callable<void()>::template Bind<&SettingToggle::HandleStateChange>(this); }
    Callable<void()> Clicked() { return Callable<void()>::template Bind<&SettingToggle::OnToggleButtonClick>(this); }

    std::vector<Ref<GameObject>> turnedOffIcons;
    Ref<Button> toggleButton;
};

}  // namespace ec::game
