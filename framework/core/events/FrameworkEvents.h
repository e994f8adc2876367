// Event records of the framework: analytics (level start/complete, items) and
// content creation. Several are vocabulary that this game never publishes.
#pragma once
#include <string>
#include <string_view>
#include "framework/core/events/EventRecord.h"

namespace ec::fw {

// A level starts; Level is the number shown to the player.
struct LevelStartEvent {
    static constexpr std::string_view Name = "LevelStartEvent";
    int Level = 0;
    template <class V> void VisitFields(V&& v) const { v("Level", Level); }
};

// A level ended, cleared (Success) or failed.
struct LevelCompleteEvent {
    static constexpr std::string_view Name = "LevelCompleteEvent";
    bool Success = false;
    int Level = 0;
    template <class V> void VisitFields(V&& v) const {
        v("Success", Success);
        v("Level", Level);
    }
};

struct ItemUnlockEvent {
    static constexpr std::string_view Name = "ItemUnlockEvent";
    std::string ItemName;
    std::string ItemType;
    template <class V> void VisitFields(V&& v) const {
        v("ItemName", ItemName);
        v("ItemType", ItemType);
    }
};

struct ItemUpgradeEvent {
    static constexpr std::string_view Name = "ItemUpgradeEvent";
    std::string ItemName;
    std::string ItemType;
    std::string Level;  // a text here, unlike the level events
    template <class V> void VisitFields(V&& v) const {
        v("ItemName", ItemName);
        v("ItemType", ItemType);
        v("Level", Level);
    }
};

struct LevelUpEvent {
    static constexpr std::string_view Name = "LevelUpEvent";
    int Level = 0;
    template <class V> void VisitFields(V&& v) const { v("Level", Level); }
};

struct EndlessGameStartEvent {
    static constexpr std::string_view Name = "EndlessGameStartEvent";
    template <class V> void VisitFields(V&&) const {}
};

struct EndlessGameEndEvent {
    static constexpr std::string_view Name = "EndlessGameEndEvent";
    int Score = 0;
    template <class V> void VisitFields(V&& v) const { v("Score", Score); }
};

// The level chosen in the debug console.
struct LevelSetEvent {
    static constexpr std::string_view Name = "LevelSetEvent";
    int Level = 0;
    template <class V> void VisitFields(V&& v) const { v("Level", Level); }
};

}  // namespace ec::fw
