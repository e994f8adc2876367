/*
 * Reads a mesh description and material, gets the mesh from MeshFactory and lists the component
 * for drawing while enabled. Both SetMesh forms and the first SharedMesh call set mesh_ and made_
 * together; made_ means the choice was made, even if the mesh is null.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace ec {

EC_REGISTER_COMPONENT(MeshRenderer);

void Material::Read(Fields& f) {
    f("color", color);
    f("emission", emission);
    f("smoothness", smoothness);
    f("rim", rim);
    f("noise", noise);
    f("noiseScale", noiseScale);
    f("unlit", unlit);
    f("doubleSided", doubleSided);
    f("translucency", translucency);
    f("wetness", wetness);
    f("sheen", sheen);
    f("highlightColor", highlightColor);
    if (smoothness < 0.0f || smoothness > 1.0f) f.Fail("smoothness", "should be from 0 to 1");
    if (noise < 0.0f || noise > 1.0f) f.Fail("noise", "should be from 0 to 1");
    if (translucency < 0.0f || translucency > 1.0f) f.Fail("translucency", "should be from 0 to 1");
    if (wetness < 0.0f || wetness > 1.0f) f.Fail("wetness", "should be from 0 to 1");
    if (sheen < 0.0f || sheen > 1.0f) f.Fail("sheen", "should be from 0 to 1");
}

void MeshRenderer::Read(Fields& f) {
    // The short form starts from fresh MeshParams, so everything but the shape has its default
    // value.
    if (const nlohmann::json* it = f.Find("mesh"); it && it->is_string()) {
        MeshParams p;
        p.shape = it->get<std::string>();
        if (!MeshFactory::IsKnownShape(p.shape)) f.Fail("mesh", "names '" + p.shape + "', which is not a known shape");
        params_ = p;
    } else {
        f("mesh", params_);
    }
    // Material fields sit beside "mesh" in the component's own object, not in a nested one.
    material.Read(f);
    SetMesh(params_);
}

void MeshRenderer::OnEnable() { RenderLists::Join(RenderLists::Get().meshes, this); }
void MeshRenderer::OnDisable() { RenderLists::Leave(RenderLists::Get().meshes, this); }

// NaN would pass through clamp, so it is caught first; infinity also gives 0, not 1.
void MeshRenderer::SetHighlight(float amount) { highlight_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f; }

void MeshRenderer::SetMesh(const MeshParams& params) {
    params_ = params;
    mesh_ = MeshFactory::Get(params_);
    made_ = true;
}

// params_ is left alone, so Params() does not describe a mesh given this way.
void MeshRenderer::SetMesh(std::shared_ptr<const MeshData> mesh) {
    mesh_ = std::move(mesh);
    made_ = true;
}

const std::shared_ptr<const MeshData>& MeshRenderer::SharedMesh() const {
    // Testing made_ rather than mesh_ keeps unusable parameters from being tried again, and
    // logged, on every call.
    if (!made_) {  // added in code with the default parameters
        mesh_ = MeshFactory::Get(params_);
        made_ = true;
    }
    return mesh_;
}

}  // namespace ec
