/*
 * Holds the GLSL 3.30 source of the renderer's programs as constant strings, a vertex and a
 * fragment stage for each of lit meshes, contact shadows, sprites, UI and the final scale-up. Data
 * passes from a vertex stage to its fragment stage through "out" and "in" variables that must
 * agree in name, type and flatness, so an edit to one belongs in both. The lit and UI fragment
 * sources are templates: macros choose their parts, and must be inserted after the #version line,
 * which GLSL wants first. LIGHTS needs a value of at most 8, the size of the light arrays, unless
 * UNLIT removes the loop.
 */
#include "engine/gl/Shaders.h"

namespace ec::shaders {

// Each model row is dotted with (aPos, 1), so the translation sits in the rows' w: a first row of
// (2, 0, 0, 5) takes x = 3 to 11. Normals go through rows of their own because a non-uniform scale
// would tilt them; their length is not restored here, the fragment stage normalizes. vLocalPos
// feeds the noise, so mottling stays fixed to the object as it moves, merged or instanced. Fog is
// worked out per vertex and interpolated: density 0.02 at distance 50 leaves exp(-1), about 0.37,
// of the surface. The material outputs are flat, as they are constant over an instance.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance (one object of a batch): the model matrix's top three rows,
// the normal matrix's rows, then the material.
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iEmission;   // linear rgb; w: 1 unlit
layout(location = 11) in vec4 iSurface;    // smoothness, rim, noise, noise scale
layout(location = 12) in vec4 iHighlight;  // linear rgb, amount
layout(location = 13) in vec4 iExtra;      // translucency, wetness, sheen, unused
// A merged mesh's vertices are in world space (identity instance rows) and
// carry their object-space position here, w 0; an instanced mesh leaves it
// at its default (0, 0, 0, 1): aPos is its own.
layout(location = 14) in vec4 aLocal;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec4 uFog;             // linear rgb, density per unit of distance
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vLocalPos;
out float vFog;                // how much of the surface shows through the fog
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec4 vSurface;
flat out vec4 vHighlight;
flat out vec4 vExtra;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 w = vec3(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p));
    vWorldPos = w;
    vNormal = vec3(dot(iNormal0, aNormal), dot(iNormal1, aNormal), dot(iNormal2, aNormal));
    vLocalPos = aPos * aLocal.w + aLocal.xyz;
    vFog = exp(-uFog.w * length(uCameraPos - w));
    vColor = iColor;
    vEmission = iEmission;
    vSurface = iSurface;
    vHighlight = iHighlight;
    vExtra = iExtra;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Written for software GL too, where every pixel runs every branch: no type
// switches (the lights come prepared so that one formula serves all three
// kinds), a light loop of a fixed count (one program per count: a loop to a
// uniform count costs software GL half as much again per light), few
// transcendental calls, and only the parts a material needs (NOISE, SKIN,
// WET, SHEEN, HIGHLIGHT, UNLIT: one program per set in use). A draw gets only
// the lights that reach it (SceneDraw.cpp).
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vLocalPos;
in float vFog;
flat in vec4 vColor;           // linear rgb, alpha
flat in vec4 vEmission;
flat in vec4 vSurface;
flat in vec4 vHighlight;
flat in vec4 vExtra;
out vec4 oColor;
uniform vec3 uCameraPos;
uniform vec4 uLightPos[8];     // xyz and w 1 (point, spot); the way back to the light and w 0 (directional)
uniform vec4 uLightDir[8];     // where a spot shines
uniform vec4 uLightColor[8];   // linear colour times intensity
uniform vec4 uLightParams[8];  // 1 / range^2 (0: no falloff), cos of the outer and inner half angles (-2, -1: no cone)
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFog;             // linear rgb, density per unit of distance

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}

void main() {
    vec3 base = vColor.rgb;
    vec4 surface = vSurface;
#ifdef NOISE
    vec3 q = vLocalPos * surface.w;
    float n = Noise(q) * 0.65 + Noise(q * 2.7 + 3.1) * 0.35;
    base *= max(0.0, 1.0 + surface.z * (n - 0.5) * 1.4);
#else
    float n = 0.5;
#endif
#ifdef UNLIT
    oColor = vec4(pow(clamp(base + vEmission.rgb, 0.0, 1.0), vec3(1.0 / 2.2)), vColor.a);
#else
    vec3 V = normalize(uCameraPos - vWorldPos);
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, N.y * 0.5 + 0.5);
    vec3 diffuse = ambient;
    vec3 specular = vec3(0.0);
    float smoothness = surface.x;
    float shininess = mix(6.0, 160.0, smoothness * smoothness);
    float specStrength = smoothness * 0.55;
#ifdef SKIN
    // Light scattered under the skin: a wider wrap, reddened where it wraps.
    float translucency = vExtra.x;
    float wrap = mix(0.35, 0.9, translucency);
    vec3 scatter = mix(vec3(1.0), vec3(1.0, 0.45, 0.3), translucency);
#else
    const float wrap = 0.35;
#endif
    for (int i = 0; i < LIGHTS; ++i) {  // LIGHTS: defined when the program is built
        vec3 d = uLightPos[i].xyz - vWorldPos * uLightPos[i].w;
        float dist2 = max(dot(d, d), 1e-10);
        vec3 L = d * inversesqrt(dist2);
        float x = clamp(1.0 - dist2 * uLightParams[i].x, 0.0, 1.0);
        float att = x * x * smoothstep(uLightParams[i].y, uLightParams[i].z, dot(-L, uLightDir[i].xyz));
        float ndl = dot(N, L);
        float wrapped = clamp((ndl + wrap) / (1.0 + wrap), 0.0, 1.0);
#ifdef SKIN
        diffuse += uLightColor[i].rgb * mix(scatter, vec3(1.0), clamp(ndl, 0.0, 1.0)) * (wrapped * att);
#else
        diffuse += uLightColor[i].rgb * (wrapped * att);
#endif
        float ndh = max(dot(N, normalize(L + V)), 1e-6);
        float gate = att * clamp(ndl * 4.0, 0.0, 1.0);
        float l2 = log2(ndh);
        float glint = specStrength * exp2(shininess * l2);
#ifdef WET
        // A wet film: a sharp, bright glint broken up by the mottling.
        glint += vExtra.y * 1.6 * (0.4 + 1.2 * n) * exp2(420.0 * l2);
#endif
        specular += uLightColor[i].rgb * (glint * gate);
    }
    float facing = clamp(dot(N, V), 0.0, 1.0);
    float edge = 1.0 - facing;
    float fresnel = edge * edge * edge;
    vec3 c = base * (diffuse + surface.y * fresnel * (ambient * 1.5 + vec3(0.12))) + specular + vEmission.rgb;
#ifdef SHEEN
    // A pearly sheen at grazing angles (membranes).
    c += vExtra.z * fresnel * mix(vec3(0.55, 0.62, 0.75), vec3(0.9, 0.8, 0.75), facing) * (ambient + diffuse * 0.5);
#endif
#ifdef HIGHLIGHT
    // The reach highlight: a glowing rim and a slight brightening.
    c = c * (1.0 + 0.3 * vHighlight.w) + vHighlight.rgb * (vHighlight.w * (0.12 + 1.4 * edge * edge));
#endif
    c = mix(uFog.rgb, c, vFog);
    oColor = vec4(pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)), vColor.a);
#endif
}
)";

// Contact shadows: a soft dark disc that multiplies what is below it.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;      // -1..1 across the disc
layout(location = 2) in vec2 aParams;  // opacity, softness
uniform mat4 uViewProj;
out vec2 vUv;
flat out vec2 vParams;
void main() {
    vUv = aUv;
    vParams = aParams;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The output is a factor for the colour underneath, not a colour, so it needs multiplicative
// blending: 1 leaves the background alone, and overlapping discs darken it further. vParams.y is
// the width of the fade as a fraction of the radius; its floor of 1e-3 keeps the two smoothstep
// edges apart, since equal edges give an undefined result. With opacity 0.6 and softness 0.5, a
// pixel at r = 0.75 gets x = 0.5, a = 0.6 * 0.25 * 2 = 0.3 and a factor of 0.7. The factor reaches
// 1 at the rim, so discarding beyond r = 1 leaves no visible edge.
const char* const kShadowFragment = R"(#version 330 core
in vec2 vUv;
flat in vec2 vParams;
out vec4 oColor;
void main() {
    float r = length(vUv);
    if (r >= 1.0) discard;
    float x = 1.0 - smoothstep(1.0 - max(vParams.y, 1e-3), 1.0, r);
    float a = vParams.x * x * x * (3.0 - 2.0 * x);
    oColor = vec4(vec3(1.0 - a), 1.0);
}
)";

// Takes aPos as a world position and applies only the view-projection, so whoever fills the
// vertices has already settled a sprite's size, rotation and facing. aUv has to run 0..1 over the
// quad, because the fragment stage rescales it to -1..1 around the centre. For lines only the
// second coordinate counts, and it must run across the width, not along the length. The colour is
// interpolated rather than flat, so different colours at the corners give a gradient, for example
// a trail that fades towards one end.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
out vec4 oColor;
uniform int uShape;  // 0 line, 1 soft circle, 2 disc, 3 ring, 4 star
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    float a = 1.0;
    if (uShape == 0) {
        a = 1.0 - smoothstep(0.55, 1.0, abs(p.y));
    } else if (uShape == 1) {
        float x = clamp(1.0 - r, 0.0, 1.0);
        a = x * x * (3.0 - 2.0 * x);
    } else if (uShape == 2) {
        a = 1.0 - smoothstep(0.82, 1.0, r);
    } else if (uShape == 3) {
        a = smoothstep(0.5, 0.66, r) * (1.0 - smoothstep(0.84, 1.0, r));
    } else {
        float ang = atan(p.y, p.x) - 1.5707963;
        float edge = mix(0.42, 1.0, pow(0.5 + 0.5 * cos(5.0 * ang), 2.0));
        a = 1.0 - smoothstep(edge - 0.12, edge, r);
    }
    if (a <= 0.002) discard;
    oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Maps pixels to clip space: on a 1920 x 1080 uScreen, (960, 270) becomes (0, -0.5). uScreen must
// be in the same units as aPos and not zero. Depth is a constant 0, so what lies on top depends on
// draw order. vParams is flat because it carries codes that interpolation would spoil, so the
// vertices of one quad should all hold the same aParams. Its fill code is method * 16 + origin * 2
// + 1 if clockwise, negative for no fill: 69 = 64 + 4 + 1 is a full-circle sweep (method 4)
// starting at the top (origin 2), clockwise.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;     // pixels from the bottom-left corner
layout(location = 1) in vec2 aUv;      // atlas coordinates (sprites, text)
layout(location = 2) in vec2 aLocal;   // 0..1 across the image's rect
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aRect;    // the rect's size in pixels
layout(location = 5) in vec4 aParams;  // kind, shape parameter, fill amount, fill code
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec2 vRect;
flat out vec4 vParams;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vRect = aRect;
    vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec2 vRect;
flat in vec4 vParams;
out vec4 oColor;
uniform sampler2D uFont;
uniform sampler2D uSprites;

const float PI = 3.14159265;

float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float RoundBox(vec2 p, vec2 hs, float r) {
    r = min(r, min(hs.x, hs.y));
    vec2 q = abs(p) - hs + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float Heart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)), dot(p - 0.5 * max(p.x + p.y, 0.0), p - 0.5 * max(p.x + p.y, 0.0)))) *
           sign(p.x - p.y);
}
// Angle in degrees, 0..360, counter-clockwise from +x.
float Angle(vec2 d) {
    float a = degrees(atan(d.y, d.x));
    return a < 0.0 ? a + 360.0 : a;
}
float Sweep(vec2 d, float start, bool clockwise) {
    float a = Angle(d);
    float delta = clockwise ? start - a : a - start;
    return mod(delta + 720.0, 360.0);
}

// Whether the fill shows this point of the rect.
bool Filled(vec2 uv, float amount, int code) {
    if (code < 0) return true;
    int method = code / 16;
    int origin = (code / 2) % 8;
    bool cw = (code % 2) == 1;
    if (amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    if (method == 0) return origin == 0 ? uv.x <= amount : uv.x >= 1.0 - amount;
    if (method == 1) return origin == 0 ? uv.y <= amount : uv.y >= 1.0 - amount;
    if (method == 2) {
        vec2 corner = origin == 0 ? vec2(0, 0) : origin == 1 ? vec2(0, 1) : origin == 2 ? vec2(1, 1) : vec2(1, 0);
        float bisector = origin == 0 ? 45.0 : origin == 1 ? -45.0 : origin == 2 ? -135.0 : 135.0;
        float start = cw ? bisector + 45.0 : bisector - 45.0;
        return Sweep(uv - corner, start, cw) <= amount * 90.0;
    }
    if (method == 3) {
        vec2 pivot = origin == 0 ? vec2(0.5, 0) : origin == 1 ? vec2(0, 0.5) : origin == 2 ? vec2(0.5, 1) : vec2(1, 0.5);
        float inward = origin == 0 ? 90.0 : origin == 1 ? 0.0 : origin == 2 ? -90.0 : 180.0;
        float start = cw ? inward + 90.0 : inward - 90.0;
        return Sweep(uv - pivot, start, cw) <= amount * 180.0;
    }
    float start = origin == 0 ? 270.0 : origin == 1 ? 0.0 : origin == 2 ? 90.0 : 180.0;
    return Sweep(uv - 0.5, start, cw) <= amount * 360.0;
}

void main() {
    int kind = int(vParams.x + 0.5);
    float param = vParams.y;
    vec4 c = vColor;
#if defined(TEXT)
    // Text: signed distance in the red channel.
    float sd = texture(uFont, vUv).r;
    float w = max(fwidth(sd) * 0.75, 1e-3);
    c.a *= smoothstep(0.5 - w, 0.5 + w, sd);
    if (c.a <= 0.002) discard;
    oColor = c;
#elif defined(BITMAP)
    oColor = c * texture(uSprites, vUv);
    if (oColor.a <= 0.002) discard;
#else
#if defined(FULL)
    if (kind == 30) {  // text: signed distance in the red channel
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-3);
        c.a *= smoothstep(0.5 - w, 0.5 + w, d);
        if (c.a <= 0.002) discard;
        oColor = c;
        return;
    }
    if (!Filled(vLocal, vParams.z, int(floor(vParams.w + 0.5)))) discard;
#endif
    vec2 hs = vRect * 0.5;
    vec2 p = (vLocal - 0.5) * vRect;  // pixels from the centre, y up
    float m = max(min(hs.x, hs.y), 1e-3);
    vec2 q = p / m;                    // the inscribed unit square
    float d = 0.0;                     // signed distance in pixels (inside < 0)
    float soft = 1.0;
    if (kind == 0) {
        d = -1.0;
    } else if (kind == 1) {
        d = RoundBox(p, hs, param);
    } else if (kind == 2) {
        d = (length(p / max(hs, vec2(1e-3))) - 1.0) * m;
    } else if (kind == 3) {
        float t = clamp(param, 0.01, 1.0);
        d = (abs(length(q) - (1.0 - t * 0.5)) - t * 0.5) * m;
    } else if (kind == 10) {
        float x = clamp(1.0 - length(q), 0.0, 1.0);
        c.a *= x * x;
        d = -1.0;
    } else if (kind == 11) {
        c.rgb *= mix(0.78, 1.12, vLocal.y);
        d = RoundBox(p, hs, param);
    } else if (kind == 12) {  // soft shadow, param = blur in pixels
        float b = max(param, 1.0);
        float s = RoundBox(p, max(hs - b, vec2(1.0)), b);
        c.a *= 1.0 - smoothstep(-b, b, s);
        d = -1.0;
#if defined(FULL)
    } else if (kind == 4) {
        d = Star5(vec2(q.x, q.y + 0.05), 0.98, 0.45) * m;
    } else if (kind == 5) {
        d = (min(Segment(q, vec2(-0.62, 0.02), vec2(-0.18, -0.44)), Segment(q, vec2(-0.18, -0.44), vec2(0.66, 0.5))) - 0.15) * m;
    } else if (kind == 6) {
        d = (min(Segment(q, vec2(-0.6, -0.6), vec2(0.6, 0.6)), Segment(q, vec2(-0.6, 0.6), vec2(0.6, -0.6))) - 0.15) * m;
    } else if (kind == 7) {
        float n = max(param, 3.0);
        float s = cos(atan(q.y, q.x) * n);
        float r = length(q);
        c.a *= smoothstep(0.15, 0.45, s) * (1.0 - smoothstep(0.35, 1.0, r));
        d = -1.0;
    } else if (kind == 8) {
        d = Heart(vec2(q.x, q.y + 0.6) * 0.82) * m / 0.82;
    } else if (kind == 9) {
        vec2 a = vec2(0.0, 0.9), b = vec2(-0.95, -0.75), e = vec2(0.95, -0.75);
        float inside = step(0.0, (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) *
                       step(0.0, (a.x - e.x) * (q.y - e.y) - (a.y - e.y) * (q.x - e.x)) * step(b.y, q.y);
        float edge = min(min(Segment(q, a, b), Segment(q, b, e)), Segment(q, e, a));
        d = (inside > 0.5 ? -edge : edge) * m;
    } else if (kind == 20) {
        c *= texture(uSprites, vUv);
        d = -1.0;
#endif
    }
    c.a *= clamp(0.5 - d / soft, 0.0, 1.0);
    if (c.a <= 0.002) discard;
    oColor = c;
#endif
}
)";

// The scaled 3D view onto the screen: one triangle over the whole viewport
// (no vertex data), the view's texture sampled linearly at each pixel's
// centre, as a linear blit would.
const char* const kScaleUpVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Must be drawn as three vertices: IDs 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), with vUv
// reaching 2 at the far corners, so the visible part spans exactly 0..1. The smoothing comes from
// the filter set on the uScene texture or its sampler, not from this code. Colour is copied as it
// is, because the lit shader has already applied the 1/2.2 power; a second pass would turn a
// linear 0.5, stored as about 0.73, into 0.87. Alpha is copied too, so with alpha blending
// enabled, translucent values left in the view would let the target's old contents through.
const char* const kScaleUpFragment = R"(#version 330 core
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uScene;
void main() {
    oColor = texture(uScene, vUv);
}
)";

}  // namespace ec::shaders
