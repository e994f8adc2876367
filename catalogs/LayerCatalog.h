// Physics and render layers: name, index and mask (1 shifted left by the
// index). The first five are the engine's built-in layers, "DrawOnTop" and
// "Ear" the game's. DefineEngineLayers() gives the names to the engine, so
// that data files can say "layer": "Ear"; the app calls it at start.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace ec::catalogs {

struct LayerEntry {
    std::string_view name;
    int index = 0;
    constexpr std::int32_t Mask() const { return std::int32_t{1} << index; }
};

class LayerCatalog {
public:
    static constexpr LayerEntry Default{"Default", 0};
    static constexpr LayerEntry TransparentFX{"TransparentFX", 1};
    static constexpr LayerEntry Ignore_Raycast{"Ignore Raycast", 2};
    static constexpr LayerEntry Water{"Water", 4};
    static constexpr LayerEntry UI{"UI", 5};
    static constexpr LayerEntry DrawOnTop{"DrawOnTop", 8};
    static constexpr LayerEntry Ear{"Ear", 9};

    static constexpr std::array<LayerEntry, 7> All{Default, TransparentFX, Ignore_Raycast, Water, UI, DrawOnTop, Ear};
};

class LayerMaskCatalog {
public:
    static constexpr std::int32_t None = 0;
    static constexpr std::int32_t Default = 1;
    static constexpr std::int32_t TransparentFX = 2;
    static constexpr std::int32_t Ignore_Raycast = 4;
    static constexpr std::int32_t Water = 16;
    static constexpr std::int32_t UI = 32;
    static constexpr std::int32_t DrawOnTop = 256;
    static constexpr std::int32_t Ear = 512;
    // Every bit but the sign bit, as the generated catalog has it (not -1).
    static constexpr std::int32_t All = 2147483647;
};

// Gives the layer names to the engine (ec::Layers).
void DefineEngineLayers();

}  // namespace ec::catalogs
