#pragma once

namespace engine::render::detail {

// One program serves every material kind; per-kind switches are uniforms.
inline constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aBoneIndices;
layout(location = 5) in vec4 aBoneWeights;
uniform mat4 uModel;
uniform int uSkinned;
uniform mat4 uBones[32];
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMatrix;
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
    vec4 world = uModel * local;
    if (_BendEnabled == 1) {
        float d = max(world.z - _BendPosition.z, 0.0);
        world.xyz -= _BendValue.xyz * d * d;
    }
    vNormal = uNormalMatrix * normal;
    vUv = aUv * _BaseMap_ST.xy + _BaseMap_ST.zw;
    vColor = aColor;
    vec4 eye = uView * world;
    vDepth = -eye.z;
    gl_Position = uProj * eye;
}
)";

inline constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
uniform sampler2D _BaseMap;
uniform vec4 _BaseColor;
uniform vec4 _FinalColor;
uniform float _Cutoff;
uniform int uAlphaTest;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
void main() {
    // Primitives carry white vertices; sprites, texts, trails and particles carry their colours.
    vec4 c = texture(_BaseMap, vUv) * _BaseColor * vColor;
    if (uAlphaTest == 1 && c.a < _Cutoff) discard;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        c.rgb *= ambient + uLightColor * max(dot(n, -uLightDir), 0.0);
    }
    c.rgb = mix(c.rgb, _FinalColor.rgb, _FinalColor.a);
    if (uFogMode != 0) {
        float f = 1.0;
        if (uFogMode == 1) f = clamp((uFogParams.y - vDepth) / max(uFogParams.y - uFogParams.x, 1e-5), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.z * vDepth);
        else { float k = uFogParams.z * vDepth; f = exp(-k * k); }
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

}  // namespace engine::render::detail
