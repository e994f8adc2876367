// The renderer's GLSL 3.30 programs:
//   lit      meshes, instanced (model matrix and material per instance):
//            Blinn-Phong with soft (wrapped) diffuse, up to 8 point, spot and
//            directional lights with smooth range falloff, a hemisphere
//            ambient, rim light, object-space colour mottling, skin
//            translucency, a wet glint, a pearly sheen, the reach highlight
//            and distance fog; lighting in linear colour, written out
//            gamma-encoded.
//   shadow   contact shadows: soft discs multiplying what is below.
//   sprite   lines and particles: unlit vertex colour with a procedural
//            sprite shape (soft circle, disc, ring, star) or soft line edges.
//   ui       the whole UI in one batch: procedural image shapes (rounded
//            rectangles, circles, rings, stars, ...) with fill amounts,
//            sprites from the sprite atlas, and SDF text.
#pragma once

namespace ec::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kScaleUpVertex;
extern const char* const kScaleUpFragment;

}  // namespace ec::shaders
