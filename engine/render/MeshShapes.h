// The built-in shape generators behind MeshFactory (see MeshFactory.h for the
// shapes and their parameters). Each returns a mesh with positions, normals,
// uvs and indices whose triangles face outwards (the tube: inwards), and no
// blend shapes. Parameters are already checked.
#pragma once
#include <memory>
#include <string_view>
#include "engine/render/MeshData.h"

namespace ec {

struct MeshParams;

namespace shapes {

bool IsBuiltIn(std::string_view shape);
std::shared_ptr<MeshData> Make(const MeshParams& p);

}  // namespace shapes
}  // namespace ec
