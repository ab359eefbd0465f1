#pragma once

namespace engine::render::detail {

// One pair of sources serves every material kind, compiled in variants with defines placed after
// kShaderVersion, so no fragment pays for a branch it never takes: INSTANCED takes the model and
// normal matrices per instance instead of per draw; ALPHA_TEST keeps the discard, which would
// otherwise stop the rasteriser from testing depth before shading; TEXTURED samples "_BaseMap"
// (without it the map is white); FINAL_COLOR adds "_FinalColor" by its alpha over a sampled map
// (left out where that alpha is 0: the software rasteriser shades a bare map times colour much
// faster); LIT lights; FOG_MODE 1 to 3 fogs linearly, exponentially or exponentially squared;
// SMOOTH is the colours' and map coordinates' interpolation: noperspective for an orthographic
// pass (the canvases), which needs no perspective divide and the software rasteriser otherwise
// pays it per pixel. Where a pass's fog hides everything past its end, opaque draws are clipped
// there (uClipDepth, the depth past which nothing shows; out of reach for the rest).
// Shading is per pixel the software rasteriser's largest cost, so all that is linear across a
// triangle is done per vertex: the colours, the diffuse light (the same at a flat face's corners,
// and barely different across a smooth one) and the linear fog factor, left unclamped so that
// clamping it per pixel gives what a per-pixel depth would.
inline constexpr const char* kShaderVersion = "#version 330 core\n";

inline constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#ifdef INSTANCED
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
#define MODEL aModel
#define NORMAL_MATRIX aNormalMatrix
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#define MODEL uModel
#define NORMAL_MATRIX uNormalMatrix
#endif
// After the instance attributes (4-10), so a skinned mesh's buffer never meets them.
layout(location = 11) in vec4 aBoneIndices;
layout(location = 12) in vec4 aBoneWeights;
uniform int uSkinned;
uniform mat4 uBones[32];
uniform mat4 uView;
uniform mat4 uProj;
uniform vec4 _BaseMap_ST;
uniform int _BendEnabled;
uniform vec4 _BendValue;
uniform vec4 _BendPosition;
uniform vec4 _BaseColor;
uniform vec4 _FinalColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uFogParams;
uniform float uClipDepth;
#ifdef TEXTURED
SMOOTH out vec2 vUv;
#endif
// Textured: what the map's colour is multiplied by, "_FinalColor" added per pixel. Untextured:
// the colour itself.
SMOOTH out vec4 vColor;
#if FOG_MODE != 0
out float vFog;  // linear: the fog factor unclamped; otherwise the depth
#endif
void main() {
    vec4 local = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
    if (uSkinned == 1) {
        mat4 skin = aBoneWeights.x * uBones[int(aBoneIndices.x)] + aBoneWeights.y * uBones[int(aBoneIndices.y)] +
                    aBoneWeights.z * uBones[int(aBoneIndices.z)] + aBoneWeights.w * uBones[int(aBoneIndices.w)];
        local = skin * local;
        normal = mat3(skin) * normal;
    }
    vec4 world = MODEL * local;
    if (_BendEnabled == 1) {
        float d = max(world.z - _BendPosition.z, 0.0);
        world.xyz -= _BendValue.xyz * d * d;
    }
    // Primitives carry white vertices; sprites, texts, trails and particles carry their colours.
    vec4 c = _BaseColor * aColor;
#ifdef LIT
    vec3 n = normalize(NORMAL_MATRIX * normal);
    vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    c.rgb *= ambient + uLightColor * max(dot(n, -uLightDir), 0.0);
#endif
#ifdef TEXTURED
    vUv = aUv * _BaseMap_ST.xy + _BaseMap_ST.zw;
#ifdef FINAL_COLOR
    c.rgb *= 1.0 - _FinalColor.a;
#endif
#else
    c.rgb = mix(c.rgb, _FinalColor.rgb, _FinalColor.a);
#endif
    vColor = c;
    vec4 eye = uView * world;
#if FOG_MODE == 1
    vFog = (uFogParams.y + eye.z) / max(uFogParams.y - uFogParams.x, 1e-5);
#elif FOG_MODE != 0
    vFog = -eye.z;
#endif
    gl_ClipDistance[0] = uClipDepth + eye.z;
    gl_Position = uProj * eye;
}
)";

inline constexpr const char* kFragmentShader = R"(
#ifdef TEXTURED
SMOOTH in vec2 vUv;
uniform sampler2D _BaseMap;
#endif
#ifdef FINAL_COLOR
uniform vec4 _FinalColor;
#endif
SMOOTH in vec4 vColor;
#if FOG_MODE != 0
in float vFog;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
#endif
out vec4 fragColor;
uniform float _Cutoff;
void main() {
#ifdef TEXTURED
    vec4 c = texture(_BaseMap, vUv) * vColor;
#else
    vec4 c = vColor;
#endif
#ifdef ALPHA_TEST
    if (c.a < _Cutoff) discard;
#endif
#ifdef FINAL_COLOR
    c.rgb += _FinalColor.rgb * _FinalColor.a;
#endif
#if FOG_MODE == 1
    c.rgb = mix(uFogColor, c.rgb, clamp(vFog, 0.0, 1.0));
#elif FOG_MODE == 2
    c.rgb = mix(uFogColor, c.rgb, exp(-uFogParams.z * vFog));
#elif FOG_MODE == 3
    float k = uFogParams.z * vFog;
    c.rgb = mix(uFogColor, c.rgb, exp(-k * k));
#endif
    fragColor = c;
}
)";

}  // namespace engine::render::detail
