// A UI button: click listeners and an interactable flag. A click is a finger
// that goes down on the button and comes up on it while it is interactable
// both times, with the button the first thing hit at that point each time:
// touches go to the topmost raycast-target graphic (canvas order, then
// hierarchy order), and from it to the nearest Button on its object or above
// it. A button that is not interactable still catches the touch, so it does
// not fall through to what lies under it. Click() writes a "click" trace line
// ({"object": the button's object name}) and then runs the listeners in the
// order they were added.
//
// The button changes no colour of its own: whoever draws it may tint it by
// Interactable() and IsPressed().
#pragma once
#include "engine/core/Multicast.h"
#include "engine/scene/Component.h"

namespace ec {

class Button : public Component {
    EC_COMPONENT(Button)
public:
    void Read(Fields& f) override;
    void Awake() override;
    void OnDisable() override;

    Multicast<>& OnClick() { return onClick; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool on) { interactable = on; }
    // A finger that went down on it is still on the screen.
    bool IsPressed() const;

    // Clicks it as a finger would: nothing unless it is interactable and
    // active and enabled.
    void Click();

private:
    Multicast<> onClick;
    bool interactable = true;
};

}  // namespace ec
