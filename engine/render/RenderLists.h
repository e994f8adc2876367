// What the renderer draws this run: every camera, light, mesh, line,
// particle system and contact shadow that is active and enabled, in the order it became so.
// Render components join in OnEnable and leave in OnDisable, so drawing walks
// short lists instead of every component of the world. Per run (RunState).
#pragma once
#include <algorithm>
#include <vector>

namespace ec {

class Camera;
class Light;
class MeshRenderer;
class LineRenderer;
class ParticleSystem;
class RenderSettings;
class ContactShadow;

struct RenderLists {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    std::vector<RenderSettings*> settings;
    std::vector<ContactShadow*> contactShadows;

    // Room for more than a scene of ours shows at once, so that an effect or
    // beam shown in play joins without a growth.
    RenderLists() {
        cameras.reserve(8);
        lights.reserve(16);
        meshes.reserve(1024);
        lines.reserve(32);
        particles.reserve(128);
        settings.reserve(4);
        contactShadows.reserve(128);
    }

    static RenderLists& Get();

    template <class T> static void Join(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T> static void Leave(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

}  // namespace ec
