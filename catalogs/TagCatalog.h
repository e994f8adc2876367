// The object tags of the project: the engine's built-in tags, then the game's.
#pragma once
#include <array>
#include <string_view>

namespace ec::catalogs {

// The tags are views of string literals, so they stay valid for the whole program and can be used
// in constant expressions.
class TagCatalog {
public:
    static constexpr std::string_view Untagged = "Untagged";
    static constexpr std::string_view Respawn = "Respawn";
    static constexpr std::string_view Finish = "Finish";
    static constexpr std::string_view EditorOnly = "EditorOnly";
    static constexpr std::string_view MainCamera = "MainCamera";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view GameController = "GameController";
    static constexpr std::string_view Instrument = "Instrument";
    static constexpr std::string_view EarElement = "EarElement";
    static constexpr std::string_view Ear = "Ear";

    // The size is written by hand: an extra tag without a larger number does not compile, while
    // too large a number would leave empty names at the end.
    static constexpr std::array<std::string_view, 10> All{Untagged, Respawn,        Finish,     EditorOnly, MainCamera,
                                                          Player,   GameController, Instrument, EarElement, Ear};
};

}  // namespace ec::catalogs
