#pragma once

namespace engine::render::detail {

// One pair of sources serves every material kind, compiled in variants with defines placed after
// kShaderVersion, so no fragment pays for a branch it never takes: INSTANCED takes the model and
// normal matrices per instance instead of per draw; ALPHA_TEST keeps the discard, which would
// otherwise stop the rasteriser from testing depth before shading; TEXTURED samples "_BaseMap"
// (without it the map is white); LIT lights; FOG_MODE 1 to 3 fogs linearly, exponentially or
// exponentially squared.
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
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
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
    vNormal = NORMAL_MATRIX * normal;
    vUv = aUv * _BaseMap_ST.xy + _BaseMap_ST.zw;
    vColor = aColor;
    vec4 eye = uView * world;
    vDepth = -eye.z;
    gl_Position = uProj * eye;
}
)";

inline constexpr const char* kFragmentShader = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
uniform sampler2D _BaseMap;
uniform vec4 _BaseColor;
uniform vec4 _FinalColor;
uniform float _Cutoff;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
void main() {
    // Primitives carry white vertices; sprites, texts, trails and particles carry their colours.
#ifdef TEXTURED
    vec4 c = texture(_BaseMap, vUv) * _BaseColor * vColor;
#else
    vec4 c = _BaseColor * vColor;
#endif
#ifdef ALPHA_TEST
    if (c.a < _Cutoff) discard;
#endif
#ifdef LIT
    vec3 n = normalize(vNormal);
    vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    c.rgb *= ambient + uLightColor * max(dot(n, -uLightDir), 0.0);
#endif
    c.rgb = mix(c.rgb, _FinalColor.rgb, _FinalColor.a);
#if FOG_MODE == 1
    c.rgb = mix(uFogColor, c.rgb, clamp((uFogParams.y - vDepth) / max(uFogParams.y - uFogParams.x, 1e-5), 0.0, 1.0));
#elif FOG_MODE == 2
    c.rgb = mix(uFogColor, c.rgb, exp(-uFogParams.z * vDepth));
#elif FOG_MODE == 3
    float k = uFogParams.z * vDepth;
    c.rgb = mix(uFogColor, c.rgb, exp(-k * k));
#endif
    fragColor = c;
}
)";

}  // namespace engine::render::detail
