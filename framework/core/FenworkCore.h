// Launch bootstrap of the static managers: makes the persistent holder
// "Systems Managers Behaviours", orders the launch initializers by their
// declared dependencies (the framework's own pairwise-swap procedure, not a
// general topological sort) and runs them. Managers that need per-frame calls
// get a companion component on a child of the holder.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/scene/GameObject.h"

namespace ec::fw {

// One launch initializer: the owner type's name, the names of the managers it
// depends on, and the static parameterless operation to call.
struct InitializeOnLaunch {
    std::string owner;
    std::vector<std::string> Dependencies;
    std::function<void()> initialize;
};

class FenworkCore {
public:
    static constexpr std::string_view ManagersBehavioursParentName = "Systems Managers Behaviours";

    // The launch hook: holder first, then the managers.
    static void Initialize(std::vector<InitializeOnLaunch> registry);
    static void CreateManagersBehavioursHolder();
    static void InitializeManagers(std::vector<InitializeOnLaunch> registry);
    // Orders in place; writes the mutual-dependency message for each pair met.
    static void Order(std::vector<InitializeOnLaunch>& registry);

    static Transform* BehavioursHolder();

    // "PubSubManagerBehaviour" -> "Pub Sub Manager Behaviour".
    static std::string BehaviourObjectName(std::string_view typeName);

    template <class T> static T& InitializeManagerBehaviour() {
        GameObject& obj = GameObject::Create(BehaviourObjectName(T::StaticTypeName), BehavioursHolder());
        return obj.AddComponent<T>();
    }
};

// The display settings fixed at launch; the window honours them.
struct GraphicsSettings {
    int sleepTimeout = 0;      // -1: never sleep
    int targetFrameRate = -1;  // frames per second
    int vSyncCount = 1;
};

class GraphicsManager {
public:
    static void Initialize();
    static const GraphicsSettings& Settings();
};

}  // namespace ec::fw
