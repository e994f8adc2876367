/*
 * Converts between world space and screen pixels for a perspective camera. World points go through
 * the view matrix, then the projection, to a pixel; rays go back from a pixel using the field of
 * view and the transform directly. Both matrices are cached and refreshed inside const calls.
 * Enabled cameras sit in the shared render list, from which the main one is picked.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include "engine/input/Input.h"
#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ec {

EC_REGISTER_COMPONENT(Camera);

// Null when no camera is in the list.
Camera* Camera::Main() {
    const auto& cams = RenderLists::Get().cameras;
    for (Camera* c : cams)
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
    return cams.empty() ? nullptr : cams.front();
}

void Camera::Read(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("backgroundColor", backgroundColor);
    f("renderScale", renderScale);
    // The checks are written as negated ranges so that NaN, which fails every comparison, is
    // reported as well.
    if (!(renderScale >= 0.5f && renderScale <= 1.0f)) f.Fail("renderScale", "should be from 0.5 to 1");
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f)) f.Fail("fieldOfView", "should be between 0 and 180 degrees");
    if (!(nearClipPlane > 0.0f)) f.Fail("nearClipPlane", "should be above 0");
    if (!(farClipPlane > nearClipPlane)) f.Fail("farClipPlane", "should be beyond nearClipPlane");
}

void Camera::OnEnable() { RenderLists::Join(RenderLists::Get().cameras, this); }
void Camera::OnDisable() { RenderLists::Leave(RenderLists::Get().cameras, this); }

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // A stamp of 0 means no view was built yet. If no transform at all changed since the stamp,
    // the first test answers without asking this one.
    if (viewAt_ != 0 && (viewAt_ == Transform::LatestChange() || !t.ChangedSince(viewAt_))) return view_;
    viewAt_ = Transform::LatestChange();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    view_ = glm::inverse(pose);
    return view_;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // The fields are public and can change unannounced, so the cache compares their values.
    const ProjectionKey key{fieldOfView, nearClipPlane, farClipPlane, aspect};
    if (key == projectionKey_) return projection_;
    projectionKey_ = key;
    // Code can set fields past the checks in Read; the clamps keep the matrix finite, for example
    // when far equals near.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    projection_ = glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-4f),
                                        nearPlane, farPlane);
    return projection_;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPoint(world, glm::vec2(Input::ScreenSize()));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(screen.x / screen.y) * view;
    // w is the depth here, so a point level with the camera has no pixel. Points behind it still
    // get one, mirrored, with negative z: check z first.
    if (std::abs(clip.w) < 1e-9f) return {0.0f, 0.0f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, view.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const { return ScreenPointToRay(pixel, glm::vec2(Input::ScreenSize())); }

Ray Camera::ScreenPointToRay(glm::vec2 pixel, glm::vec2 screen) const {
    // Pixel 600 of 800 becomes 0.5, undoing the mapping in WorldToScreenPoint.
    const glm::vec2 ndc = pixel / screen * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local{ndc.x * tanHalf * (screen.x / screen.y), ndc.y * tanHalf, 1.0f};
    const glm::vec3 dir = glm::normalize(GetTransform().Rotation() * local);
    // The ray starts nearClipPlane along its own direction, so hit distances count from there, not
    // from the camera.
    return {GetTransform().Position() + dir * nearClipPlane, dir};
}

}  // namespace ec
