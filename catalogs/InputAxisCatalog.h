// The input axes of the project by name: the engine's default axes, then the
// render pipeline's debug controls. An entry's queries ask the run's axis
// source; until the input layer sets one, every axis reads 0 and not pressed
// (the game itself reads touches, not axes).
// Idle in this game: the game reads touches, not axes (docs/architecture.md, "Idle in this game").
#pragma once
#include <array>
#include <functional>
#include <string_view>

namespace ec::catalogs {

struct AxisReading {
    float value = 0.0f;     // smoothed, -1 to 1
    float rawValue = 0.0f;  // unsmoothed
    bool pressed = false;   // held this frame
    bool down = false;      // pressed this frame
    bool up = false;        // released this frame
};

// Answers an axis by name; set by the input layer for the run.
using AxisSource = std::function<AxisReading(std::string_view axis)>;

class InputAxisEntry {
public:
    explicit constexpr InputAxisEntry(std::string_view name) : name_(name) {}
    constexpr std::string_view Name() const { return name_; }

    float Value() const { return Read().value; }
    float RawValue() const { return Read().rawValue; }
    bool Pressed() const { return Read().pressed; }
    bool Down() const { return Read().down; }
    bool Up() const { return Read().up; }

    static void SetSource(AxisSource source);

private:
    AxisReading Read() const;
    std::string_view name_;
};

class InputAxisCatalog {
public:
    static constexpr InputAxisEntry Horizontal{"Horizontal"};
    static constexpr InputAxisEntry Vertical{"Vertical"};
    static constexpr InputAxisEntry Fire1{"Fire1"};
    static constexpr InputAxisEntry Fire2{"Fire2"};
    static constexpr InputAxisEntry Fire3{"Fire3"};
    static constexpr InputAxisEntry Jump{"Jump"};
    static constexpr InputAxisEntry Mouse_X{"Mouse X"};
    static constexpr InputAxisEntry Mouse_Y{"Mouse Y"};
    static constexpr InputAxisEntry Mouse_ScrollWheel{"Mouse ScrollWheel"};
    static constexpr InputAxisEntry Submit{"Submit"};
    static constexpr InputAxisEntry Cancel{"Cancel"};
    static constexpr InputAxisEntry Enable_Debug_Button_1{"Enable Debug Button 1"};
    static constexpr InputAxisEntry Enable_Debug_Button_2{"Enable Debug Button 2"};
    static constexpr InputAxisEntry Debug_Reset{"Debug Reset"};
    static constexpr InputAxisEntry Debug_Next{"Debug Next"};
    static constexpr InputAxisEntry Debug_Previous{"Debug Previous"};
    static constexpr InputAxisEntry Debug_Validate{"Debug Validate"};
    static constexpr InputAxisEntry Debug_Persistent{"Debug Persistent"};
    static constexpr InputAxisEntry Debug_Multiplier{"Debug Multiplier"};
    static constexpr InputAxisEntry Debug_Horizontal{"Debug Horizontal"};
    static constexpr InputAxisEntry Debug_Vertical{"Debug Vertical"};

    static constexpr std::array<InputAxisEntry, 21> All{
        Horizontal,       Vertical,           Fire1,           Fire2,          Fire3,
        Jump,             Mouse_X,            Mouse_Y,         Mouse_ScrollWheel, Submit,
        Cancel,           Enable_Debug_Button_1, Enable_Debug_Button_2, Debug_Reset, Debug_Next,
        Debug_Previous,   Debug_Validate,     Debug_Persistent, Debug_Multiplier, Debug_Horizontal,
        Debug_Vertical};
};

}  // namespace ec::catalogs
