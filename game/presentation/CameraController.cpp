/*
 * Reads the rig reference and looks it up afresh on each call, so callers get a usable transform
 * either way.
 */
#include "game/presentation/CameraController.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace ec::game {

void CameraController::Read(Fields& f) { f("cameraTransform", cameraTransform); }

Transform& CameraController::CameraTransform() const {
    GameObject* rig = cameraTransform.Get();
    return rig ? rig->GetTransform() : GetTransform();
}

}  // namespace ec::game
