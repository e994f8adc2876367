// A camera: where the 3D view is seen from. It looks along its object's +z
// (forward) with its object's up, through a vertical field of view. Its own
// scale is ignored; the scale of its parents moves it as usual.
// The camera that draws is Camera::Main(): the first active and enabled camera
// tagged "MainCamera", else the first active and enabled camera.
//
//   {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05,
//    "farClipPlane": 100, "backgroundColor": [0.2, 0.15, 0.12, 1], "renderScale": 1}
//
// Not here: orthographic views, render targets, several cameras at once.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include "engine/scene/Component.h"

namespace ec {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
    EC_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 200.0f;
    glm::vec4 backgroundColor{0.19f, 0.14f, 0.12f, 1.0f};  // the clear colour
    // The 3D view is drawn at this fraction of the screen's pixels per side
    // and scaled up to it (0.5..1; the UI stays sharp): software GL's cost
    // goes with the pixels drawn.
    float renderScale = 1.0f;

    static Camera* Main();

    void Read(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // World to the camera's space (x right, y up, z forward).
    glm::mat4 ViewMatrix() const;
    // The camera's space to clip space for a screen of that width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A pixel position (from the bottom-left corner) of a world point, with z
    // the distance in front of the camera; screenSize defaults to Input's.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
    // The ray from the camera through a pixel (from the bottom-left corner).
    Ray ScreenPointToRay(glm::vec2 pixel) const;
    Ray ScreenPointToRay(glm::vec2 pixel, glm::vec2 screenSize) const;

private:
    // Kept between calls (a bot projects hundreds of points a frame): the
    // view while the camera's transform is unchanged, the projection while
    // its fields and the aspect are.
    struct ProjectionKey {
        float fieldOfView, nearClipPlane, farClipPlane, aspect;
        bool operator==(const ProjectionKey&) const = default;
    };
    mutable glm::mat4 view_{1.0f};
    mutable std::uint64_t viewAt_ = 0;
    mutable glm::mat4 projection_{1.0f};
    mutable ProjectionKey projectionKey_{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ec
