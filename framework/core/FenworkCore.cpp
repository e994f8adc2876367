/*
 * Runs launch in a fixed order: create the persistent holder, sort the initializer records so that
 * dependencies come first, then call them one by one. The holder has to exist before the
 * initializers run, because InitializeManagerBehaviour parents its new objects to what
 * BehavioursHolder returns. Holder and graphics settings are kept in RunState, so they belong to
 * the current run.
 */
#include "framework/core/FenworkCore.h"

#include <regex>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace ec::fw {
namespace {
struct CoreState {
    Ref<GameObject> holder;
};
CoreState& S() { return RunState::Get<CoreState>(); }

bool DependsOn(const InitializeOnLaunch& x, const InitializeOnLaunch& y) {
    for (const auto& d : x.Dependencies)
        if (d == y.owner) return true;
    return false;
}
}  // namespace

void FenworkCore::Initialize(std::vector<InitializeOnLaunch> registry) {
    CreateManagersBehavioursHolder();
    InitializeManagers(std::move(registry));
}

void FenworkCore::CreateManagersBehavioursHolder() {
    GameObject& holder = GameObject::Create(std::string(ManagersBehavioursParentName));
    GameObject::DontDestroyOnLoad(holder);
    S().holder = RefTo(&holder);
}

Transform* FenworkCore::BehavioursHolder() {
    GameObject* h = S().holder.Get();
    return h ? &h->GetTransform() : nullptr;
}

void FenworkCore::Order(std::vector<InitializeOnLaunch>& a) {
    const std::size_t n = a.size();
    // Also keeps n - 1 below from wrapping around on an empty list.
    if (n < 2) return;
    std::size_t i = 0;
    while (i < n - 1) {
    restart:
        std::size_t j = n - 1;
        while (j > i) {
            // With A needing B, B needing C, and C: A swaps with B, then B with C, giving C, A, B;
            // the next slot swaps A and B, giving C, B, A.
            if (DependsOn(a[i], a[j])) {
                if (DependsOn(a[j], a[i])) {
                    log::Error("Reciprocal Interdependence between {} and {}", a[i].owner, a[j].owner);
                } else {
                    std::swap(a[i], a[j]);
                    goto restart;  // examine the new a[i] against the whole tail again
                }
            }
            --j;
        }
        ++i;
    }
}

void FenworkCore::InitializeManagers(std::vector<InitializeOnLaunch> registry) {
    Order(registry);
    // A failure inside an initializer is not caught here: it ends the bootstrap.
    for (auto& entry : registry) entry.initialize();
}

std::string FenworkCore::BehaviourObjectName(std::string_view type) {
    // \B matches only inside a word, so the first letter gets no space: "UIRoot" becomes "U I
    // Root".
    static const std::regex capital("\\B([A-Z])");
    return std::regex_replace(std::string(type), capital, " $1");
}

namespace {
GraphicsSettings& G() { return RunState::Get<GraphicsSettings>(); }
}  // namespace

void GraphicsManager::Initialize() {
    G().sleepTimeout = -1;
    G().targetFrameRate = 60;
    G().vSyncCount = 0;
}

const GraphicsSettings& GraphicsManager::Settings() { return G(); }

}  // namespace ec::fw
